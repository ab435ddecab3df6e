// Builds the delivered expert database from the text files of data/: the
// schema, the code sets, the organisations, the filling units, and the one
// user with a salted hash of the initial password.
//
//   qarnet-make-database DATA_DIR OUTPUT_FILE INITIAL_PASSWORD
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>

#include <cstdio>

#include "store/password_hash.h"

namespace {

// Ends the process at once, so callers need no error path of their own. std::exit does not unwind
// main's locals: a failure during the build leaves the partial file under its .building name, and
// an existing OUTPUT_FILE stays as it was.
[[noreturn]] void fail(const QString& message)
{
    std::fprintf(stderr, "qarnet-make-database: %s\n", qPrintable(message));
    std::exit(1);
}

// Splits each line at its tabs after dropping the first line as column titles. Fields are not
// trimmed and rows may differ in length, so callers check the size before they index a row.
QList<QStringList> readTsv(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        fail(QStringLiteral("cannot read %1").arg(path));
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    QList<QStringList> rows;
    bool header = true;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (header) {
            header = false;
            continue;
        }
        // The trimmed text serves only this test, which also drops a line made of nothing but
        // tabs; the split below keeps the spaces and empty fields of the others.
        if (line.trimmed().isEmpty())
            continue;
        rows << line.split(QLatin1Char('\t'));
    }
    return rows;
}

void run(QSqlQuery& query, const QString& sql)
{
    if (!query.exec(sql))
        fail(QStringLiteral("%1\n%2").arg(sql, query.lastError().text()));
}

// Prepares the statement once and binds each row by position, so a row must hold its values in the
// order and number of the question marks in `sql`.
void insertRows(QSqlDatabase& db, const QString& sql, const QList<QVariantList>& rows)
{
    QSqlQuery query(db);
    if (!query.prepare(sql))
        fail(query.lastError().text());
    for (const QVariantList& row : rows) {
        for (int i = 0; i < row.size(); ++i)
            query.bindValue(i, row.at(i));
        if (!query.exec())
            fail(query.lastError().text());
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The program name counts as the first argument, hence 4 for three parameters.
    if (args.size() != 4)
        fail(QStringLiteral("usage: qarnet-make-database DATA_DIR OUTPUT_FILE INITIAL_PASSWORD"));
    const QDir dataDir(args.at(1));
    const QString output = args.at(2);
    const QString password = args.at(3);
    const QString building = output + QStringLiteral(".building");
    // A file left by a failed run would already hold tables, and the schema would then run against
    // them.
    QFile::remove(building);
    QDir().mkpath(QFileInfo(output).absolutePath());

    {
        // `db` and `query` live in this block so that both are gone before removeDatabase drops
        // the connection they use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("make"));
        db.setDatabaseName(building);
        if (!db.open())
            fail(db.lastError().text());
        QSqlQuery query(db);

        QFile schemaFile(dataDir.filePath(QStringLiteral("schema.sql")));
        if (!schemaFile.open(QIODevice::ReadOnly | QIODevice::Text))
            fail(QStringLiteral("cannot read schema.sql"));
        QString schema = QString::fromUtf8(schemaFile.readAll());
        // Comments go before the split, so a semicolon inside one cannot cut a statement in two.
        // The split knows no SQL: schema.sql must not have a semicolon or a double hyphen within a
        // string or a trigger body.
        schema.remove(QRegularExpression(QStringLiteral("--[^\n]*")));
        for (const QString& statement : schema.split(QLatin1Char(';'))) {
            if (!statement.trimmed().isEmpty())
                run(query, statement.trimmed());
        }

        // One transaction around all the inserts spares SQLite a sync to disk per row.
        db.transaction();
        QList<QVariantList> codes;
        const QStringList setFiles =
            QDir(dataDir.filePath(QStringLiteral("codes"))).entryList({QStringLiteral("set-*.tsv")});
        for (const QString& name : setFiles) {
            // Drops the 4 characters of "set-" and the 4 of ".tsv": "set-07.tsv" has 10
            // characters, so mid(4, 2) gives "07".
            const QString codeSet = name.mid(4, name.size() - 8);
            for (const QStringList& row : readTsv(dataDir.filePath(QStringLiteral("codes/") + name))) {
                if (row.size() >= 2 && !row.at(0).isEmpty())
                    codes << QVariantList{codeSet, row.at(0), row.at(1)};
            }
        }
        // Set 15: every administrative division; set 20: its province and
        // prefecture levels.
        for (const QStringList& row : readTsv(dataDir.filePath(QStringLiteral("regions.tsv")))) {
            if (row.size() < 3)
                continue;
            codes << QVariantList{QStringLiteral("15"), row.at(0), row.at(1)};
            // A row with 1 or 2 in its third column is thus stored twice, once under each set.
            if (row.at(2) == QLatin1String("1") || row.at(2) == QLatin1String("2"))
                codes << QVariantList{QStringLiteral("20"), row.at(0), row.at(1)};
        }
        insertRows(db, QStringLiteral("insert into code03 (code0300, code0301, code0302) values (?, ?, ?)"),
                   codes);

        // Takes the first two columns of a file; shorter rows are skipped and further columns
        // ignored.
        auto pairs = [&](const QString& file) {
            QList<QVariantList> rows;
            for (const QStringList& row : readTsv(dataDir.filePath(file)))
                if (row.size() >= 2)
                    rows << QVariantList{row.at(0), row.at(1)};
            return rows;
        };
        insertRows(db, QStringLiteral("insert into zjxxlb (xxlb01, xxlb02) values (?, ?)"),
                   pairs(QStringLiteral("zjxxlb.tsv")));
        insertRows(db, QStringLiteral("insert into jgb01 (b0111, b0101) values (?, ?)"),
                   pairs(QStringLiteral("jgb01.tsv")));
        insertRows(db, QStringLiteral("insert into tbl_tbdw (dwlx, dwmc) values (?, ?)"),
                   pairs(QStringLiteral("tbl_tbdw.tsv")));

        const QString hash = qarnet::hashPassword(password);
        if (hash.isEmpty())
            fail(QStringLiteral("cannot hash the initial password"));
        insertRows(db, QStringLiteral("insert into qx01 (qx0100, qx0101) values (?, ?)"),
                   {QVariantList{QStringLiteral("zjcj"), hash}});
        // Must come before the vacuum, which SQLite refuses inside a transaction.
        if (!db.commit())
            fail(db.lastError().text());
        run(query, QStringLiteral("vacuum"));
        // Copies start in write-ahead logging, the mode every open keeps.
        run(query, QStringLiteral("pragma journal_mode = wal"));
        // Closing the last connection makes SQLite fold the write-ahead log into the database, so
        // the rename below has a single file to move.
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("make"));
    // A template, never a working database: read-only for everyone.
    QFile::setPermissions(building, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    // QFile::rename does not overwrite, so the previous output has to go first.
    QFile::remove(output);
    if (!QFile::rename(building, output))
        fail(QStringLiteral("cannot write %1").arg(output));
    return 0;
}
