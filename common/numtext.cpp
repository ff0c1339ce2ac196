// Placeholder until the number-text forms land.
#include "common/numtext.h"
