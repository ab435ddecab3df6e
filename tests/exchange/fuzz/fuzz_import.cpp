// libFuzzer target of the exchange import: any bytes as an exchange file.
// A refused file must leave every exchanged table exactly as it was.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdint>
#include <cstdlib>

#include "app_folder.h"
#include "exchange/exchange_import.h"
#include "exchange/photo_file.h"
#include "store/app_state.h"

namespace {

qarnet::testing::AppFolder* folder = nullptr;
qarnet::AppState* state = nullptr;
QString inputPath;

QString rowCounts()
{
    return state->db
        .scalar(QStringLiteral(
            "select (select count(*) from zja01) || ',' || (select count(*) from zja02) || ',' ||"
            " (select count(*) from zja06) || ',' || (select count(*) from zja08) || ',' ||"
            " (select count(*) from zja11) || ',' || (select count(*) from zja14) || ',' ||"
            " (select count(*) from zja36) || ',' || (select count(*) from zja37) || ',' ||"
            " (select count(*) from zja48) || ',' || (select count(*) from zjzj01) || ',' ||"
            " (select count(*) from zjzj02) || ',' || (select count(*) from zjzj03) || ',' ||"
            " (select count(*) from zjzj04) || ',' || (select count(*) from tbl_cdkyxm) || ',' ||"
            " (select count(*) from tbl_xshy) || ',' || (select count(*) from tbl_cj)")).value()
        .toString();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    new QCoreApplication(*argc, *argv);  // lives for the whole run
    folder = new qarnet::testing::AppFolder;
    state = new qarnet::AppState(folder->path(), folder->sharePath());
    if (!folder->isValid() || !state->db.open(state->databasePath()))
        std::abort();
    QDir().mkpath(folder->filePath(QStringLiteral("in")));
    inputPath = folder->filePath(QStringLiteral("in/input.xml"));
    // Pictures beside the file, so that the photo paths are reached too: a
    // photo (p), a link (l), a folder (d) and one larger than a photo may be (b).
    QFile picture(folder->filePath(QStringLiteral("in/p.jpg")));
    if (picture.open(QIODevice::WriteOnly))
        picture.write("\xFF\xD8\xFF\xD9", 4);
    QFile::link(folder->filePath(QStringLiteral("in/p.jpg")), folder->filePath(QStringLiteral("in/l.jpg")));
    QDir().mkpath(folder->filePath(QStringLiteral("in/d.jpg")));
    QFile big(folder->filePath(QStringLiteral("in/b.jpg")));
    if (big.open(QIODevice::WriteOnly))
        big.resize(qarnet::kMostPhotoBytes + 1);  // sparse
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        QFile file(inputPath);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    const QString before = rowCounts();
    const qarnet::ImportOutcome outcome = qarnet::importExchangeFile(*state, inputPath);
    if (!outcome.ok && rowCounts() != before)
        std::abort();  // a refused file changed the database
    if (state->currentExpertKey != 0)
        std::abort();
    return 0;
}
