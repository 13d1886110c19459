// The desktop game: a window with sound, or a headless run for tests and
// scripted checks (see --help).
#include "app/desktop/App.h"

int main(int argc, char** argv) { return hopsa::RunApp("hopsa", argc, argv); }
