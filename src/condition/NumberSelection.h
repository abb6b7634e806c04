#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "condition/CircuitMask.h"
#include "condition/Favorites.h"
#include "logdata/GraphCond.h"

// The selection of the number page: one value per number 00..99 (0 not selected, 1 a selected
// LX30-A number, a circuit mask for an LX50-A number), only for numbers that have data, and the
// rows the page shows: the groups of ten with data, packed from the top.
namespace condition {

class CNumberSelection {
public:
    CNumberSelection();
    CNumberSelection(const std::vector<int>& arrDataNo, const logdata::DevModelTable& byDevModel);

    bool HasData(int nNumber) const;
    logdata::DevModel Model(int nNumber) const;
    std::uint16_t Value(int nNumber) const;
    const SelectWords& Values() const { return m_wSelect; }

    // New values where a number has data, 0 elsewhere.
    void SetValues(const SelectWords& values);
    void SetValue(int nNumber, std::uint16_t wValue);
    void Clear();

    // Groups g (numbers 10g..10g+9) with at least one number with data, ascending: row k shows
    // the k-th of them.
    std::vector<int> Rows() const;
    bool GroupHasData(int nGroup) const;
    // Every number of the group is selected or has no data.
    bool GroupFull(int nGroup) const;
    bool AllFull() const;

    // A group box or "Select all" clicked: LX50-A numbers 0xFFFF, others 1 when checked; 0 when not.
    void SetGroup(int nGroup, bool bChecked);
    void SetAll(bool bChecked);
    // A circuit mask set in every LX50-A number, restricted to the units each of them has.
    void SetInAllLx50(std::uint16_t wMask, const std::function<UnitTypes(int)>& unitTypesOf);

    // Numbers whose value is not 0.
    int SelectedCount() const;

private:
    std::array<bool, logdata::METER_COUNT> m_bHasData{};
    logdata::DevModelTable m_byDevModel{};
    SelectWords m_wSelect{};

    std::uint16_t FullValue(int nNumber) const;
};

// Groups of ten (00-09 ... 90-99) holding at least one of the numbers.
int CountGroups(const std::vector<int>& arrNumbers);

// The number page template for numbers with data: at most 2 groups 2 (template 177, large boxes),
// 3 to 5 groups 1 (template 176), 6 or more 0 (template 137, the most compact).
int PageLayoutForNumbers(const std::vector<int>& arrNumbers);
int PageTemplateId(int nPageLayout);

// The index in the favorites combo box of the first registered favorite with exactly that name
// (registered favorites counted from 0 in slot order); -1 for an empty name or none.
int FavoriteIndexOfName(const FavoriteTable& table, const std::string& strName);
// The combo index of slot s (1..10) when it is registered, else -1.
int FavoriteIndexOfSlot(const FavoriteTable& table, int nSlot);

// What OK finds wrong with a selection of numbers; the dialog chooses the words.
enum class SelectionProblem {
    None,
    NothingSelected,  // no number is selected
    TooManyLines,     // a line graph would have more than MAX_LINES lines (CountPoints)
};
SelectionProblem CheckSelection(const std::string& strBase, const SelectWords& wSelect,
                                const logdata::DevModelTable& byDevModel, logdata::DataKind eDataKind, bool bLineGraph);

}  // namespace condition
