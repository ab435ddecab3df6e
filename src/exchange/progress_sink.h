#pragma once
// Progress of long work (a unit's export, an import, a unit's sheets),
// shown by a dialog in the window and on the terminal in the batch tool.
#include <QString>

namespace qarnet {

class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    virtual void begin(const QString& label, qint64 total) = 0;
    // False when the operator asked to stop.
    virtual bool advance(qint64 done) = 0;
    virtual void end() = 0;
};

}  // namespace qarnet
