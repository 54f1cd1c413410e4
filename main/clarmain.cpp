// CLARMAIN: the main program of the system, started by CLARGO.

#include "main/main_program.h"
#include "platform/terminal/terminal_main.h"

int main(int argc, char** argv) { return platform::RunOnTerminal(argc, argv, clarmain::RunMainProgram); }
