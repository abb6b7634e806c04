#pragma once
#include <QString>
#include <functional>

class QWidget;

namespace graph {

class CDataGrid;

// The painted parts of the graph window as assistive tools see them. The data grid becomes an
// accessible table (rows the series, columns the slots, the slot labels and series titles as
// headers, each cell's text what the grid shows); the graph area a graphic whose description
// sums up what it draws. Both read the records at the time they are asked.

// The grid drawn on the widget is exposed as a table named strName. The grid must outlive the widget.
void ExposeDataGrid(QWidget* pWidget, const CDataGrid& grid, const QString& strName);
// The widget becomes a graphic named strName whose description fnDescription gives.
void ExposeGraphic(QWidget* pWidget, const QString& strName, std::function<QString()> fnDescription);
// Tells assistive tools that the grid's rows, columns or texts changed.
void NotifyGridChanged(QWidget* pWidget);

}  // namespace graph
