#pragma once
// The system's font configuration read on a thread of its own, from the
// start of the process: it is the larger part of a window's first text, and
// needs nothing of Qt, so it is done while Qt connects to the display and
// the database opens. Ready once wait() has returned (the destructor waits
// too); whoever asks for it earlier reads it as usual.
#include <thread>

namespace qarnet {

class FontConfigurationReader {
public:
    FontConfigurationReader();
    ~FontConfigurationReader() { wait(); }
    FontConfigurationReader(const FontConfigurationReader&) = delete;
    FontConfigurationReader& operator=(const FontConfigurationReader&) = delete;

    void wait();

private:
    std::thread m_thread;
};

}  // namespace qarnet
