#pragma once
// The fonts made ready on a thread of its own, from the start of the
// process: first the system's font configuration (it needs nothing of Qt,
// so it is read while Qt connects to the display), then, once the
// application exists, Qt's font database and the fonts that stand in for
// the default font's missing Chinese characters. That is most of the work
// of a window's first text; the main thread meanwhile opens the database
// and builds the window, and where it needs the fonts before they are ready
// it waits for them (Qt guards its font database).
#include <future>
#include <thread>

namespace qarnet {

class FontPreparation {
public:
    FontPreparation();
    // Waits for the thread; it stops after the configuration if the
    // application never came.
    ~FontPreparation();
    FontPreparation(const FontPreparation&) = delete;
    FontPreparation& operator=(const FontPreparation&) = delete;

    // The QApplication now exists: Qt's part may begin. wait() must then
    // return before the application ends.
    void applicationReady();
    void wait();

private:
    std::promise<bool> m_application;
    std::thread m_thread;
    bool m_told = false;
};

}  // namespace qarnet
