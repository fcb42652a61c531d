/*
 * Keeps one installed Services pointer it does not own; services() returns it, or else a
 * DesktopServices built on first use.
 */
#include "Services.h"

#include "DesktopServices.h"

namespace ui {

namespace {

Services* g_installed = nullptr;

Services& desktopServices()
{
    static DesktopServices desktop;
    return desktop;
}

} // namespace

Services& services()
{
    return g_installed ? *g_installed : desktopServices();
}

void setServices(Services* s)
{
    g_installed = s;
}

} // namespace ui
