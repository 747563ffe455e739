#include <iostream>
#include <string>
#include <vector>

#include "app/cli.h"
#include "css/animation_thread.h"

int main(int argc, char** argv)
{
    std::ios::sync_with_stdio(false);
    std::vector<std::string> args(argv + 1, argv + argc);
    int rc = qb::app::RunCommandLine(args, std::cin, std::cout, std::cerr);
    // Engine shutdown: the animation thread stops before process-wide tables go.
    qb::ShutdownAnimationThread();
    return rc;
}
