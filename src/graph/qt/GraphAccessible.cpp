/*
 * Makes the graph area and the data grid readable by assistive technology. Expose records a widget
 * in a process-wide table together with its grid or description, and installs, once, a factory
 * that Qt asks for objects' accessible interfaces. The factory answers only for recorded widgets:
 * a table for a grid, a graphic otherwise. The table reads its rows, columns and cells anew from
 * GridTable on every query, and NotifyGridChanged tells clients to re-read them. A widget's entry
 * is removed when the widget is destroyed.
 */
#include "graph/qt/GraphAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <map>

#include "graph/DataGrid.h"
#include "graph/GraphSummary.h"

namespace graph {

namespace {

// One entry per exposed widget: a set pGrid marks a data grid; a null one marks a graphic whose
// description comes from fnDescription.
struct stEXPOSED {
    const CDataGrid* pGrid = nullptr;
    QString strName;
    std::function<QString()> fnDescription;
};

QHash<const QObject*, stEXPOSED>& Exposed() {
    // The function-local static is built on first use, so Expose and the factory may run in either
    // order.
    static QHash<const QObject*, stEXPOSED> exposed;
    return exposed;
}

QString Q(const std::string& str) {
    return QString::fromStdString(str);
}

class CGridAccessible;

// One cell of the grid table; row or column -1 is a header cell (the corner when both are).
class CGridCellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    // The cell does not own m_pTable; the table holds its cells through Qt's registry and deletes
    // them in its destructor.
    CGridCellAccessible(CGridAccessible* pTable, int nRow, int nColumn)
        : m_pTable(pTable), m_nRow(nRow), m_nColumn(nColumn) {}

    bool isValid() const override;
    // A cell has no QObject of its own.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    // Row -1 is tested first, so the corner cell (-1, -1) reports as a column header.
    QAccessible::Role role() const override {
        if (m_nRow < 0) return QAccessible::ColumnHeader;
        if (m_nColumn < 0) return QAccessible::RowHeader;
        return QAccessible::Cell;
    }
    QAccessible::State state() const override {
        QAccessible::State st;
        st.readOnly = true;
        return st;
    }
    // Only the table-cell interface is offered; any other interface query gets null.
    void* interface_cast(QAccessible::InterfaceType t) override {
        return t == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface*>(this) : nullptr;
    }

    bool isSelected() const override { return false; }
    int columnExtent() const override { return 1; }
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    int columnIndex() const override { return m_nColumn; }
    int rowExtent() const override { return 1; }
    QList<QAccessibleInterface*> rowHeaderCells() const override;
    int rowIndex() const override { return m_nRow; }
    QAccessibleInterface* table() const override;

private:
    CGridAccessible* m_pTable;
    int m_nRow;
    int m_nColumn;
};

// The grid widget: a table whose children are its value cells, row by row.
class CGridAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    CGridAccessible(QWidget* pWidget) : QAccessibleWidget(pWidget, QAccessible::Table) {}
    // Every cell made by Cell is registered, so its id is deleted here; otherwise the cells would
    // outlive the table they point to.
    ~CGridAccessible() override {
        for (const auto& [key, id] : m_cells) QAccessible::deleteAccessibleInterface(id);
    }

    stGRIDTABLE Table() const {
        // value() yields a default entry with a null grid for an unrecorded widget, which gives an
        // empty table.
        const stEXPOSED exposed = Exposed().value(object());
        return exposed.pGrid ? GridTable(*exposed.pGrid) : stGRIDTABLE{};
    }
    // The cell (row or column -1 for headers), made once and kept while the grid lives.
    QAccessibleInterface* Cell(int nRow, int nColumn) const {
        // Cells are cached by (row, column), so a client asking twice gets the same interface. The
        // map keeps registry ids, and the interface is fetched from the registry again each time.
        const auto key = std::make_pair(nRow, nColumn);
        auto it = m_cells.find(key);
        if (it != m_cells.end()) return QAccessible::accessibleInterface(it->second);
        auto* pCell = new CGridCellAccessible(const_cast<CGridAccessible*>(this), nRow, nColumn);
        m_cells[key] = QAccessible::registerAccessibleInterface(pCell);
        return pCell;
    }
    // The rectangle of a cell on the screen: the grid's width split by the columns of one block.
    QRect CellRect(int nRow, int nColumn) const {
        // Cells are even divisions of the widget, with one extra row and column for the headers.
        // E.g. 3 columns in 400 pixels give w = 100, and column 0 starts at left + 100. Header
        // cells at -1 sit at the left and top edges.
        const QRect rc = rect();
        const stGRIDTABLE table = Table();
        const int nColumns = static_cast<int>(table.arrColumns.size()) + 1;
        const int nRows = static_cast<int>(table.arrRows.size()) + 1;
        const int w = rc.width() / std::max(1, nColumns);
        const int h = rc.height() / std::max(1, nRows);
        return QRect(rc.left() + (nColumn + 1) * w, rc.top() + (nRow + 1) * h, w, h);
    }

    QString text(QAccessible::Text t) const override {
        const stEXPOSED exposed = Exposed().value(object());
        if (t == QAccessible::Name) return exposed.strName;
        // The description gives the size as rows x columns, e.g. "24 x 3".
        if (t == QAccessible::Description) {
            const stGRIDTABLE table = Table();
            return QStringLiteral("%1 x %2").arg(table.arrRows.size()).arg(table.arrColumns.size());
        }
        return QAccessibleWidget::text(t);
    }
    // Only value cells are children; header cells are reached through the cells' header lists.
    int childCount() const override { return rowCount() * columnCount(); }
    QAccessibleInterface* child(int nIndex) const override {
        const int nColumns = columnCount();
        if (nIndex < 0 || nColumns == 0 || nIndex >= childCount()) return nullptr;
        // Children are numbered row by row: with 3 columns, child 7 is row 2, column 1.
        return Cell(nIndex / nColumns, nIndex % nColumns);
    }
    int indexOfChild(const QAccessibleInterface* pChild) const override {
        if (!pChild) return -1;
        auto* pCell = const_cast<QAccessibleInterface*>(pChild)->tableCellInterface();
        // Header cells have no child index, matching childCount, which counts value cells only.
        if (!pCell || pCell->rowIndex() < 0 || pCell->columnIndex() < 0) return -1;
        return pCell->rowIndex() * columnCount() + pCell->columnIndex();
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int nRow, int nColumn) const override {
        // Header and out-of-range positions give null; header cells come only from a cell's
        // rowHeaderCells and columnHeaderCells.
        if (nRow < 0 || nColumn < 0 || nRow >= rowCount() || nColumn >= columnCount()) return nullptr;
        return Cell(nRow, nColumn);
    }
    // The grid has no selection: every selection query reports none and every select request
    // fails.
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    QString columnDescription(int nColumn) const override {
        const stGRIDTABLE table = Table();
        return nColumn >= 0 && nColumn < static_cast<int>(table.arrColumns.size())
                   ? Q(table.arrColumns[static_cast<size_t>(nColumn)])
                   : QString();
    }
    QString rowDescription(int nRow) const override {
        const stGRIDTABLE table = Table();
        return nRow >= 0 && nRow < static_cast<int>(table.arrRows.size()) ? Q(table.arrRows[static_cast<size_t>(nRow)])
                                                                          : QString();
    }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return static_cast<int>(Table().arrColumns.size()); }
    int rowCount() const override { return static_cast<int>(Table().arrRows.size()); }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    // Changes are announced through NotifyGridChanged; the table keeps no copy that would need
    // updating.
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

private:
    mutable std::map<std::pair<int, int>, QAccessible::Id> m_cells;
};

bool CGridCellAccessible::isValid() const {
    // A cell is valid only while its table is valid and its position still fits the table, which
    // may have shrunk since the cell was made. Negative header positions always fit.
    if (!m_pTable || !m_pTable->isValid()) return false;
    const stGRIDTABLE table = m_pTable->Table();
    const int nRows = static_cast<int>(table.arrRows.size());
    const int nColumns = static_cast<int>(table.arrColumns.size());
    return m_nRow < nRows && m_nColumn < nColumns;
}

QWindow* CGridCellAccessible::window() const {
    return m_pTable ? m_pTable->window() : nullptr;
}

QAccessibleInterface* CGridCellAccessible::parent() const {
    return m_pTable;
}

QString CGridCellAccessible::text(QAccessible::Text t) const {
    const stGRIDTABLE table = m_pTable->Table();
    const auto nRows = static_cast<int>(table.arrRows.size());
    const auto nColumns = static_cast<int>(table.arrColumns.size());
    // The table is read again, and a position beyond its current size gives empty text.
    if (m_nRow >= nRows || m_nColumn >= nColumns) return QString();
    const QString strRow = m_nRow >= 0 ? Q(table.arrRows[static_cast<size_t>(m_nRow)]) : Q(table.strCorner);
    const QString strColumn = m_nColumn >= 0 ? Q(table.arrColumns[static_cast<size_t>(m_nColumn)]) : Q(table.strCorner);
    if (t == QAccessible::Name || t == QAccessible::Value) {
        if (m_nRow < 0) return strColumn;
        if (m_nColumn < 0) return strRow;
        return Q(table.arrCells[static_cast<size_t>(m_nRow)][static_cast<size_t>(m_nColumn)]);
    }
    // A value cell's description reads "<row heading>, <corner> <column heading>".
    if (t == QAccessible::Description && m_nRow >= 0 && m_nColumn >= 0)
        return QStringLiteral("%1, %2 %3").arg(strRow, Q(table.strCorner), strColumn);
    return QString();
}

QRect CGridCellAccessible::rect() const {
    return m_pTable ? m_pTable->CellRect(m_nRow, m_nColumn) : QRect();
}

QList<QAccessibleInterface*> CGridCellAccessible::columnHeaderCells() const {
    if (m_nRow < 0 || !m_pTable) return {};
    return {m_pTable->Cell(-1, m_nColumn)};
}

QList<QAccessibleInterface*> CGridCellAccessible::rowHeaderCells() const {
    if (m_nColumn < 0 || !m_pTable) return {};
    return {m_pTable->Cell(m_nRow, -1)};
}

QAccessibleInterface* CGridCellAccessible::table() const {
    return m_pTable;
}

// The graph area: a graphic with a name and a description of what it draws.
class CGraphicAccessible : public QAccessibleWidget {
public:
    explicit CGraphicAccessible(QWidget* pWidget) : QAccessibleWidget(pWidget, QAccessible::Graphic) {}
    QString text(QAccessible::Text t) const override {
        const stEXPOSED exposed = Exposed().value(object());
        if (t == QAccessible::Name) return exposed.strName;
        if (t == QAccessible::Description) return exposed.fnDescription ? exposed.fnDescription() : QString();
        return QAccessibleWidget::text(t);
    }
};

// The class name Qt passes is ignored. Only widgets recorded by Expose get an interface, and the
// grid pointer decides between table and graphic.
QAccessibleInterface* GraphFactory(const QString&, QObject* pObject) {
    auto it = Exposed().constFind(pObject);
    if (it == Exposed().constEnd()) return nullptr;
    auto* pWidget = static_cast<QWidget*>(pObject);
    if (it->pGrid) return new CGridAccessible(pWidget);
    return new CGraphicAccessible(pWidget);
}

void Expose(QWidget* pWidget, stEXPOSED exposed) {
    // The factory is installed on the first Expose only, through a static that is initialised
    // once.
    static const bool bFactory = [] {
        QAccessible::installFactory(GraphFactory);
        return true;
    }();
    (void)bFactory;
    Exposed().insert(pWidget, std::move(exposed));
    // The entry is dropped when the widget is destroyed, so a later widget at the same address
    // does not pick up the old record.
    QObject::connect(pWidget, &QObject::destroyed, [pWidget] { Exposed().remove(pWidget); });
}

}  // namespace

void ExposeDataGrid(QWidget* pWidget, const CDataGrid& grid, const QString& strName) {
    if (!pWidget) return;
    Expose(pWidget, {&grid, strName, {}});
}

void ExposeGraphic(QWidget* pWidget, const QString& strName, std::function<QString()> fnDescription) {
    if (!pWidget) return;
    Expose(pWidget, {nullptr, strName, std::move(fnDescription)});
}

void NotifyGridChanged(QWidget* pWidget) {
    // Nothing is sent when no accessibility client is active. A model reset makes clients query
    // the rows, columns and cells again.
    if (!pWidget || !QAccessible::isActive()) return;
    QAccessibleTableModelChangeEvent event(pWidget, QAccessibleTableModelChangeEvent::ModelReset);
    QAccessible::updateAccessibility(&event);
}

}  // namespace graph
