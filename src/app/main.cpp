#include "Application.h"
#include "Startup.h"

#include <QDir>

int main(int argc, char** argv)
{
    app::Application application(argc, argv);
    // The program keeps its tables in the directory it is started in (the launcher picks ~/Parvela).
    app::Startup startup(QDir::currentPath());
    if (!startup.start()) return 1;
    return application.exec();
}
