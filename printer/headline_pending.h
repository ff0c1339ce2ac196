/*
 * Declares the test for a step's head line and its number.
 */
#ifndef KADON_PRINTER_HEADLINE_PENDING_H
#define KADON_PRINTER_HEADLINE_PENDING_H
#include <string_view>
namespace kadon {
bool IsStepHeadLine(std::string_view line, double& number);
}
#endif
