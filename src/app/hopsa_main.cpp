// The desktop game: a window with sound, or a headless run for tests and
// scripted checks (see --help).
#include "app/common/App.h"

int main(int argc, char** argv) { return hopsa::RunApp("hopsa", argc, argv); }
