// SUBPROG3: the fix-credit menu's "DISPUTE FOLLOW-UP LETTER".

#include "platform/terminal/terminal_main.h"
#include "subprograms/subprograms.h"

int main(int argc, char** argv) { return platform::RunOnTerminal(argc, argv, subprograms::RunSubprog3); }
