/*
 * Hands the command line to startup::Main, whose result becomes the exit status.
 */
#include "startup/program.hpp"

int main(int argc, char** argv) { return brix::startup::Main(argc, argv); }
