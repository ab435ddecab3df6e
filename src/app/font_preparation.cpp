#include "font_preparation.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QString>
#include <system_error>

#include <fontconfig/fontconfig.h>

namespace qarnet {

FontPreparation::FontPreparation()
{
    try {
        m_thread = std::thread([application = m_application.get_future()]() mutable {
            FcInit();
            if (!application.get() || !QGuiApplication::instance())
                return;
            // Measuring one Chinese character in the default font fills Qt's
            // font database and finds the fallback fonts for Chinese.
            QFontMetrics(QGuiApplication::font()).horizontalAdvance(QStringLiteral("字"));
        });
    } catch (const std::system_error&) {
        // No thread to spare: Qt prepares the fonts when first needed.
    }
}

FontPreparation::~FontPreparation()
{
    wait();
}

void FontPreparation::wait()
{
    if (!m_told) {
        m_told = true;
        m_application.set_value(false);
    }
    if (m_thread.joinable())
        m_thread.join();
}

void FontPreparation::applicationReady()
{
    if (m_told)
        return;
    m_told = true;
    m_application.set_value(true);
}

}  // namespace qarnet
