/*
 * Keeps the number page's selection. The constructor marks which numbers 00..99 have data. Every
 * single-number write goes through SetValue, and SetValues writes 0 wherever a number has no data,
 * so a number without data always holds 0. The group helpers read the same flags and values in
 * groups of ten, where group g is numbers 10g..10g+9. The free functions pick the page template
 * from how many groups hold numbers, map favorites to combo box indexes and check a selection
 * before OK.
 */
#include "condition/NumberSelection.h"

#include "logdata/DataFolder.h"

namespace condition {

namespace {
// The bounds for every array index: a number out of range reads as having no data and value 0, and
// writes to it are dropped.
bool InRange(int n) {
    return n >= 0 && n < logdata::METER_COUNT;
}
}  // namespace

CNumberSelection::CNumberSelection() = default;

// Numbers outside 00..99 are skipped, and a repeated number only sets the same flag again. The
// model table is kept for FullValue and SetInAllLx50.
CNumberSelection::CNumberSelection(const std::vector<int>& arrDataNo, const logdata::DevModelTable& byDevModel)
    : m_byDevModel(byDevModel) {
    for (int n : arrDataNo)
        if (InRange(n)) m_bHasData[static_cast<size_t>(n)] = true;
}

bool CNumberSelection::HasData(int nNumber) const {
    return InRange(nNumber) && m_bHasData[static_cast<size_t>(nNumber)];
}

logdata::DevModel CNumberSelection::Model(int nNumber) const {
    return logdata::ModelOf(m_byDevModel, nNumber);
}

std::uint16_t CNumberSelection::Value(int nNumber) const {
    return InRange(nNumber) ? m_wSelect[static_cast<size_t>(nNumber)] : 0;
}

void CNumberSelection::SetValues(const SelectWords& values) {
    // Writes all 100 slots, so a number without data is reset even when values holds something
    // there: values[7] = 5 with no data at 07 stores 0.
    for (size_t n = 0; n < m_wSelect.size(); ++n) m_wSelect[n] = m_bHasData[n] ? values[n] : 0;
}

void CNumberSelection::SetValue(int nNumber, std::uint16_t wValue) {
    if (InRange(nNumber)) m_wSelect[static_cast<size_t>(nNumber)] = HasData(nNumber) ? wValue : 0;
}

// Only the values are reset; the data flags and models stay.
void CNumberSelection::Clear() {
    m_wSelect.fill(0);
}

std::vector<int> CNumberSelection::Rows() const {
    // With data only at 35 and 72 this gives {3, 7}, so row 0 shows 30-39 and row 1 shows 70-79.
    std::vector<int> arrRows;
    for (int g = 0; g < 10; ++g)
        if (GroupHasData(g)) arrRows.push_back(g);
    return arrRows;
}

bool CNumberSelection::GroupHasData(int nGroup) const {
    for (int i = 0; i < 10; ++i)
        if (HasData(10 * nGroup + i)) return true;
    return false;
}

// A group with no number with data counts as full, because nothing in it can fail. Any non-zero
// LX50-A mask counts as selected.
bool CNumberSelection::GroupFull(int nGroup) const {
    if (nGroup < 0 || nGroup > 9) return false;
    for (int i = 0; i < 10; ++i) {
        const int n = 10 * nGroup + i;
        if (HasData(n) && Value(n) == 0) return false;
    }
    return true;
}

bool CNumberSelection::AllFull() const {
    for (int g = 0; g < 10; ++g)
        if (!GroupFull(g)) return false;
    return true;
}

// An LX50-A number gets all 16 mask bits; any other model gets 1.
std::uint16_t CNumberSelection::FullValue(int nNumber) const {
    return Model(nNumber) == logdata::DevModel::LX50A ? 0xFFFF : 1;
}

// Goes through SetValue, so numbers without data stay 0 even when the box is checked.
void CNumberSelection::SetGroup(int nGroup, bool bChecked) {
    if (nGroup < 0 || nGroup > 9) return;
    for (int i = 0; i < 10; ++i) {
        const int n = 10 * nGroup + i;
        SetValue(n, bChecked ? FullValue(n) : 0);
    }
}

void CNumberSelection::SetAll(bool bChecked) {
    for (int n = 0; n < logdata::METER_COUNT; ++n) SetValue(n, bChecked ? FullValue(n) : 0);
}

// Numbers of other models are left untouched. Without unitTypesOf, an empty UnitTypes is given to
// RestrictToUnits.
void CNumberSelection::SetInAllLx50(std::uint16_t wMask, const std::function<UnitTypes(int)>& unitTypesOf) {
    for (int n = 0; n < logdata::METER_COUNT; ++n) {
        if (Model(n) != logdata::DevModel::LX50A) continue;
        SetValue(n, RestrictToUnits(wMask, unitTypesOf ? unitTypesOf(n) : UnitTypes{}));
    }
}

int CNumberSelection::SelectedCount() const {
    int nCount = 0;
    for (std::uint16_t w : m_wSelect)
        if (w != 0) ++nCount;
    return nCount;
}

// n / 10 picks the group: {3, 7, 45} marks groups 0 and 4, so the count is 2. Numbers out of range
// are skipped.
int CountGroups(const std::vector<int>& arrNumbers) {
    std::array<bool, 10> bGroup{};
    for (int n : arrNumbers)
        if (InRange(n)) bGroup[static_cast<size_t>(n / 10)] = true;
    int nCount = 0;
    for (bool b : bGroup) nCount += b ? 1 : 0;
    return nCount;
}

// {3, 7, 45} has 2 groups and gives 2; four groups give 1; an empty list has 0 groups and also
// gives 2.
int PageLayoutForNumbers(const std::vector<int>& arrNumbers) {
    const int nGroups = CountGroups(arrNumbers);
    if (nGroups <= 2) return 2;
    if (nGroups <= 5) return 1;
    return 0;
}

// Any layout other than 1 or 2, including 0, uses template 137.
int PageTemplateId(int nPageLayout) {
    switch (nPageLayout) {
        case 1:
            return 176;
        case 2:
            return 177;
        default:
            return 137;
    }
}

// Only registered slots advance the index, so it follows the combo order. With slots 1 and 3
// registered, a name in slot 3 gives 1. The names of free slots are never compared.
int FavoriteIndexOfName(const FavoriteTable& table, const std::string& strName) {
    if (strName.empty()) return -1;
    int nIndex = 0;
    for (const stFAVORITE& favorite : table) {
        if (!favorite.bRegistered) continue;
        if (favorite.strName == strName) return nIndex;
        ++nIndex;
    }
    return -1;
}

// The index is the count of registered slots below nSlot. With slots 2, 5 and 6 registered, slot 6
// gives 2.
int FavoriteIndexOfSlot(const FavoriteTable& table, int nSlot) {
    if (nSlot < 1 || nSlot > FAVORITE_SLOTS || !table[static_cast<size_t>(nSlot - 1)].bRegistered) return -1;
    int nIndex = 0;
    for (int k = 1; k < nSlot; ++k)
        if (table[static_cast<size_t>(k - 1)].bRegistered) ++nIndex;
    return nIndex;
}

// The empty check comes first, so an empty selection reports NothingSelected even for a line
// graph. CountPoints is called only for line graphs.
SelectionProblem CheckSelection(const std::string& strBase, const SelectWords& wSelect,
                                const logdata::DevModelTable& byDevModel, logdata::DataKind eDataKind,
                                bool bLineGraph) {
    bool bAny = false;
    for (std::uint16_t w : wSelect) bAny = bAny || w != 0;
    if (!bAny) return SelectionProblem::NothingSelected;
    if (bLineGraph && logdata::CountPoints(strBase, wSelect, byDevModel, eDataKind) > logdata::MAX_LINES)
        return SelectionProblem::TooManyLines;
    return SelectionProblem::None;
}

}  // namespace condition
