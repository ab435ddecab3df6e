#include "font_configuration.h"

#include <system_error>

#include <fontconfig/fontconfig.h>

namespace qarnet {

FontConfigurationReader::FontConfigurationReader()
{
    try {
        m_thread = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
        // No thread to spare: Qt reads the configuration when first needed.
    }
}

void FontConfigurationReader::wait()
{
    if (m_thread.joinable())
        m_thread.join();
}

}  // namespace qarnet
