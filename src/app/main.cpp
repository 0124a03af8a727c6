#include "app/startup.h"
#include "platform/application.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    int status = 0;
    {
        platform::Application application(argc, argv);
        status = app::run(QCoreApplication::applicationDirPath());
    }
    // Firebird 3's embedded engine unloads itself at exit while the thread that
    // ran the day's backup may still be leaving it, which would crash the
    // program after its work is done. Every connection is closed and every
    // backup renamed into place by now: the process ends without the exit handlers.
    std::fflush(nullptr);
    std::_Exit(status);
}
