/*
 * Maps each header role to the control that carries it in each of the four comparison panels, and
 * derives the texts that a panel shows for one condition block. Find turns a comparison code and a
 * block number into one column of kIds, which both HeaderControlId and HeaderHiddenByTemplate
 * read. HeaderTexts combines that template visibility with HeaderTotalsShows, which decides from
 * the data kind and the graph type. It fills only the texts whose control is shown, taking the
 * wording from the functions in HeaderText.
 */
#include "graph/HeaderLayout.h"

#include "graph/GraphDef.h"
#include "graph/HeaderText.h"

namespace graph {

namespace {

// A control and whether the template hides it.
struct stCTL {
    // Control number within the panel template; 0 marks a role that the panel lacks.
    int nId;
    // Set when the template keeps this control hidden, so HeaderTexts writes no text for it.
    bool bHidden;
};
// V and H keep the table rows short: V is a visible control, H one that the template hides.
constexpr stCTL V(int nId) {
    return {nId, false};
}
constexpr stCTL H(int nId) {
    return {nId, true};
}

// Per role: single c1, c2; numbers c1, c2; periods c1, c2; both c1, c2.
constexpr stCTL kIds[HEADER_ROLE_COUNT][8] = {
    {V(1104), H(1118), V(1076), V(1090), V(1040), H(1054), V(1036), V(1038)},  // LabelNo
    {V(1108), H(1122), V(1080), H(1094), V(1044), V(1058), V(1037), V(1039)},  // LabelPeriod
    {V(1105), H(1119), V(1077), V(1091), V(1041), H(1055), V(1028), V(1029)},  // FavoriteLabel
    {V(1106), H(1120), V(1078), V(1092), V(1042), H(1056), V(1030), V(1031)},  // Title
    {V(1107), H(1121), V(1079), V(1093), V(1043), H(1057), V(1034), V(1035)},  // NumberList
    {V(1109), H(1123), V(1081), H(1095), V(1045), V(1059), V(1032), V(1033)},  // PeriodText
    {H(1215), H(1216), V(1213), V(1214), V(1211), V(1212), V(1209), V(1210)},  // CondLabel
    {V(1132), H(1136), V(1140), H(1144), V(1068), V(1072), V(1024), V(1026)},  // Previous
    {V(1133), H(1137), V(1141), H(1145), V(1069), V(1073), V(1025), V(1027)},  // Next
    {V(1134), H(1138), V(1142), V(1146), V(1070), H(1074), V(1000), V(1001)},  // ChangeNumbers
    {V(1135), H(1139), V(1143), H(1147), V(1071), V(1075), V(1010), V(1011)},  // ChangePeriod
    {V(1110), H(1124), V(1082), V(1096), V(1046), V(1060), V(1002), V(1004)},  // EnergyInteger
    {V(1111), H(1125), V(1083), V(1097), V(1047), V(1061), V(1006), V(1007)},  // EnergyFraction
    {V(1112), H(1126), V(1084), V(1098), V(1048), V(1062), V(1003), V(1005)},  // CO2Amount
    {V(1113), H(1127), V(1085), V(1099), V(1049), V(1063), V(1008), V(1009)},  // CO2Spare
    {V(1141), H(1143), V(1104), V(1107), V(1077), V(1079), V(1041), V(1043)},  // CountTotal
    {V(1151), H(1152), V(1114), V(1116), V(1086), V(1088), V(1050), V(1052)},  // DigitalInteger
    {V(1150), H(1153), V(1115), V(1117), V(1087), V(1089), V(1051), V(1053)},  // DigitalFraction
    {V(1237), H(1244), V(1229), V(1230), V(1221), V(1222), V(1217), V(1218)},  // ChargeLabel
    {V(1238), H(1242), V(1233), V(1234), V(1225), V(1226), V(1012), V(1014)},  // ChargeAmount
    {V(1239), H(1243), V(1235), V(1236), V(1227), V(1228), V(1013), V(1017)},  // ChargeSpare
    {V(1240), H(1241), V(1231), V(1232), V(1223), V(1224), V(1219), V(1220)},  // Currency
    {V(1114), H(1128), V(1086), V(1100), V(1050), V(1064), V(1018), V(1021)},  // EnergyPanel
    {V(1115), H(1129), V(1087), V(1101), V(1051), V(1065), V(1019), V(1020)},  // AmountPanel
    {V(1140), H(1142), V(1105), V(1106), V(1076), V(1078), V(1040), V(1042)},  // CountPanel
    {V(1146), H(1147), V(1110), V(1111), V(1082), V(1083), V(1046), V(1047)},  // CountLinePanel
    {V(1144), H(1145), V(1108), V(1109), V(1080), V(1081), V(1044), V(1045)},  // DigitalPanel
    {V(1148), H(1149), V(1112), V(1113), V(1084), V(1085), V(1048), V(1049)},  // DigitalLinePanel
    {V(1117), H(1131), H(1089), H(1103), H(1053), H(1067), H(1022), H(1023)},  // Separator
    {H(0), H(0), V(1088), V(1102), V(1052), V(1066), V(1015), V(1016)},        // Background
};

// Columns come in pairs, one pair per panel code, so code 2 with block 1 reads column 5. Any nCond
// other than 1 reads block 0. A code outside 0..3 or a role outside the table gives nullptr, which
// both callers treat as no control.
const stCTL* Find(condition::Comparison eComparison, HeaderRole eRole, int nCond) {
    const int nRole = static_cast<int>(eRole);
    const int nPanel = logdata::Code(eComparison);
    if (nPanel < 0 || nPanel > 3 || nRole < 0 || nRole >= HEADER_ROLE_COUNT) return nullptr;
    return &kIds[nRole][nPanel * 2 + (nCond == 1 ? 1 : 0)];
}

}  // namespace

// Single and any value the switch does not name both reach the 142 after the switch.
int HeaderTemplateId(condition::Comparison eComparison) {
    switch (eComparison) {
        case condition::Comparison::SamePeriod:
            return 141;
        case condition::Comparison::SameNumbers:
            return 140;
        case condition::Comparison::Both:
            return 139;
        case condition::Comparison::Single:
            break;
    }
    return 142;
}

int HeaderControlId(condition::Comparison eComparison, HeaderRole eRole, int nCond) {
    const stCTL* p = Find(eComparison, eRole, nCond);
    // 0 tells the caller that the panel has no control for this role.
    return p ? p->nId : 0;
}

bool HeaderHiddenByTemplate(condition::Comparison eComparison, HeaderRole eRole, int nCond) {
    const stCTL* p = Find(eComparison, eRole, nCond);
    // A missing entry counts as hidden, so no text is aimed at a control that does not exist.
    return p == nullptr || p->bHidden;
}

// Only the block background depends on the comparison and the block; every other picture depends
// on the role alone.
int HeaderBitmapId(condition::Comparison eComparison, HeaderRole eRole, int nCond) {
    switch (eRole) {
        case HeaderRole::EnergyPanel:
            return 142;
        case HeaderRole::AmountPanel:
            return 143;
        case HeaderRole::CountPanel:
            return 188;
        case HeaderRole::CountLinePanel:
            return 192;
        case HeaderRole::DigitalPanel:
            return 191;
        case HeaderRole::DigitalLinePanel:
            return 193;
        case HeaderRole::Separator:
            return 144;
        case HeaderRole::Background:
            if (eComparison == condition::Comparison::Single) return 0;
            // Both uses 138 and 139, and the two other comparisons use 140 and 141, with the
            // second block one above the first; the single panel has no background picture.
            return (eComparison == condition::Comparison::Both ? 138 : 140) + (nCond == 1 ? 1 : 0);
        default:
            return 0;
    }
}

bool HeaderTotalsShows(HeaderRole eRole, DataKind eDataKind, GraphType eGraphType) {
    const bool bLine = eGraphType == GraphType::Line;
    const bool bCount = eDataKind == DataKind::Count;
    const bool bDigital = eDataKind == DataKind::Digital;
    // Any other kind is shown as electric power, which is always a bar graph.
    const bool bPower = !bCount && !bDigital;
    switch (eRole) {
        case HeaderRole::EnergyPanel:
        case HeaderRole::EnergyInteger:
        case HeaderRole::EnergyFraction:
        case HeaderRole::AmountPanel:
        case HeaderRole::CO2Amount:
        case HeaderRole::ChargeLabel:
        case HeaderRole::ChargeAmount:
        case HeaderRole::Currency:
            // The power figures show for every graph type, because power is only drawn as bars.
            return bPower;
        case HeaderRole::CO2Spare:
        case HeaderRole::ChargeSpare:
            // The spare amount controls are never shown.
            return false;
        case HeaderRole::CountPanel:
        case HeaderRole::CountTotal:
            // A count bar graph shows the count panel and its total; a line graph shows only the
            // line panel, with no total.
            return bCount && !bLine;
        case HeaderRole::CountLinePanel:
            return bCount && bLine;
        case HeaderRole::DigitalPanel:
        case HeaderRole::DigitalInteger:
        case HeaderRole::DigitalFraction:
            return bDigital && !bLine;
        case HeaderRole::DigitalLinePanel:
            return bDigital && bLine;
        default:
            return true;
    }
}

// Each optional field is set only when its control is shown, so the caller can update exactly the
// texts that are present and leave the rest alone.
stHEADERTEXTS HeaderTexts(const stHEADERINPUT& in) {
    stHEADERTEXTS out;
    auto shown = [&](HeaderRole eRole) { return !HeaderHiddenByTemplate(in.eComparison, eRole, in.nCond); };
    // Without a condition the power bar layout is assumed, so the energy figures are the totals
    // looked at.
    const DataKind nKind = in.pCond ? in.pCond->nDataKind : DataKind::Power;
    const GraphType nType = in.pCond ? in.pCond->nGraphType : GraphType::Bar;
    auto total = [&](HeaderRole eRole) { return shown(eRole) && HeaderTotalsShows(eRole, nKind, nType); };

    const stNUMBERTEXTS numbers = NumberTexts(in.pCond);
    if (shown(HeaderRole::FavoriteLabel)) out.strLabel = numbers.strLabel;
    if (shown(HeaderRole::Title)) {
        out.strTitle = numbers.strTitle;
        out.strTooltip = numbers.strTooltip;
    }
    if (shown(HeaderRole::PeriodText)) out.strPeriod = PeriodText(in.nTermType, in.pCond, in.nLanguage);

    const stMOVECAPTIONS captions = MoveButtonCaptions(in.nTermType);
    // Without a condition both buttons take the default-constructed limits.
    const stMOVELIMITS limits = in.pCond ? MoveLimits(in.nTermType, *in.pCond, in.now) : stMOVELIMITS{};
    if (shown(HeaderRole::Previous)) {
        out.strPrevious = captions.strPrevious;
        out.bPreviousEnabled = limits.bPrevious;
    }
    if (shown(HeaderRole::Next)) {
        out.strNext = captions.strNext;
        out.bNextEnabled = limits.bNext;
    }

    // At most one kind of total is filled: power with two decimals, digital with three, counts
    // with none. Power 1234.567 gives "1,234" and ".57".
    if (total(HeaderRole::EnergyInteger)) {
        const stTOTALTEXT text = TotalText(in.dTotal, false, 100);
        out.strTotal = text.strInteger;
        if (total(HeaderRole::EnergyFraction)) out.strFraction = text.strFraction;
    } else if (total(HeaderRole::CountTotal)) {
        out.strTotal = TotalText(in.dTotal, true, 100).strInteger;
    } else if (total(HeaderRole::DigitalInteger)) {
        const stTOTALTEXT text = TotalText(in.dTotal, false, 1000);
        out.strTotal = text.strInteger;
        if (total(HeaderRole::DigitalFraction)) out.strFraction = text.strFraction;
    }
    if (total(HeaderRole::CO2Amount)) out.strCO2 = AmountText(in.dCO2, 5);
    // The charge texts are built in every case, because the label and the currency come from them
    // even when a time-of-use charge replaces the amount.
    const stCHARGETEXTS charge = ChargeTexts(in.dTotal, in.dPrice, in.strCurrency);
    // A time-of-use charge, when given, replaces total x price and is written with the same four
    // decimals.
    if (total(HeaderRole::ChargeAmount)) out.strCharge = in.dCharge ? AmountText(*in.dCharge, 4) : charge.strAmount;
    if (total(HeaderRole::ChargeLabel)) out.strChargeLabel = charge.strLabel;
    if (total(HeaderRole::Currency)) out.strCurrency = charge.strCurrency;
    return out;
}

}  // namespace graph
