/*
 * Gives gShell a do-nothing object to point at from the start.
 */
#include "screen/shellservices.h"

namespace {

CShellServices gNoShell;

}  // namespace

CShellServices* gShell = &gNoShell;
