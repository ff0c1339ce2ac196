// The design block of the analysis input file.
#include "main/model/datlines.h"

namespace kadon {

void WriteDesignBlock(std::vector<std::string>& /*out*/) {}

// Until the design data are modelled the block is passed over line by line
// like any unknown line.
void ReadDesignBlock(LineCursor& cur) { cur.Next(); }

void ResetDesignDataForReading() {}

}  // namespace kadon
