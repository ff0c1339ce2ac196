// The design window's help texts: the table of its controls outside the
// pages' box tables (the lists, the member combos, the wall's used-member
// reduction, the anchor's friction), the three D-wall boxes whose text
// follows the design method, and the three-line texts of the wale-fixity
// and free-length option buttons.
#ifndef KADON_MAIN_DESIGN_DESIGNHELP_H
#define KADON_MAIN_DESIGN_DESIGNHELP_H

#include <QString>

#include "main/shell/fieldprocs.h"

namespace kadon {

// Help texts more than one box shows.
inline constexpr const char* kSteelFactorHelp = " 강재의 가설시 할증율, Default = 1.5";
inline constexpr const char* kUsedHelp = " 고재감소율, Default = 1";

// The table with the allowable-stress texts of the three D-wall boxes.
HelpTable DesignHelpTable();
// The text of txtDDwStSf, txtDDwLtSf or txtDDwSisa under a design method.
QString DWallHelpText(const QString& box, bool allowableStress);
// The text of optDAncNoSf, optDAncSf, optDWaleFix or optDWaleHalfFix.
QString OptionHelpText(const QString& option);

}  // namespace kadon

#endif  // KADON_MAIN_DESIGN_DESIGNHELP_H
