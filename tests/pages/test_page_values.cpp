// Grid cell texts, the period split of a row click, the statements built
// from the page descriptions, and the descriptions against the schema.
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include "app_folder.h"
#include "pages/grid_cells.h"
#include "pages/page_description.h"
#include "pages/page_statements.h"
#include "store/database.h"

using namespace qarnet;
using namespace qarnet::pages;

// Checks the value helpers behind the sub-record pages directly, without opening a window. The
// early slots feed stored or typed values to the cell functions and compare the text that comes
// back. The middle slots follow the path of a save: a reader lambda stands in for the inputs,
// columnValues turns its answers into columns and values or a refusal, and insertStatement or
// updateStatement turns those into SQL with placeholders. The last slot holds the page
// descriptions against the tables of a real database, because names in them are plain strings that
// no compiler checks.
class PageValuesTest : public QObject {
    Q_OBJECT
private slots:
    void periodCells_data()
    {
        QTest::addColumn<QVariant>("start");
        QTest::addColumn<QVariant>("end");
        QTest::addColumn<QString>("cell");
        QTest::newRow("both") << QVariant("198209") << QVariant("198607") << "198209-198607";
        QTest::newRow("start only") << QVariant(" 200101 ") << QVariant("") << "200101";
        // The start decides whether there is a period at all: with only an end stored, the cell
        // stays empty instead of showing "-200512".
        QTest::newRow("end only") << QVariant("") << QVariant("200512") << "";
        QTest::newRow("null start") << QVariant() << QVariant("200512") << "";
        QTest::newRow("blanks trimmed") << QVariant(" 1982 ") << QVariant(" 1986 ") << "1982-1986";
    }
    void periodCells()
    {
        QFETCH(QVariant, start);
        QFETCH(QVariant, end);
        QFETCH(QString, cell);
        QCOMPARE(periodCell(start, end), cell);
    }

    // Undoes periodCell for a row click. "198209-198607" comes apart into both ends, and a cell
    // without a dash is a start with an empty end.
    void periodSplit_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::newRow("both") << "198209-198607" << "198209" << "198607";
        QTest::newRow("start only") << "200101" << "200101" << "";
        QTest::newRow("empty") << "" << "" << "";
        // Only the first dash separates, so everything after it, further dashes included, lands in
        // the end.
        QTest::newRow("first dash splits") << "2001-02-03" << "2001" << "02-03";
        // A dash at position 0 has no start before it, so the text is not split and stays in the
        // start.
        QTest::newRow("leading dash stays whole") << "-200512" << "-200512" << "";
    }
    void periodSplit()
    {
        QFETCH(QString, cell);
        QFETCH(QString, start);
        QFETCH(QString, end);
        const auto [from, to] = splitPeriod(cell);
        QCOMPARE(from, start);
        QCOMPARE(to, end);
    }

    void numberCells_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("cell");
        QTest::newRow("fraction") << QVariant(12.5) << "12.5";
        QTest::newRow("whole") << QVariant(3.0) << "3";
        QTest::newRow("large") << QVariant(999999.0) << "999999";
        // Whole amounts must appear in plain digits; a shortest-form conversion could turn this
        // one into 1e+05.
        QTest::newRow("hundred thousand") << QVariant(100000.0) << "100000";
        // 0.1 has no exact binary form, so this row fails if the cell shows the surplus digits of
        // the stored double.
        QTest::newRow("tenth") << QVariant(0.1) << "0.1";
        QTest::newRow("null") << QVariant() << "";
        QTest::newRow("integer") << QVariant(qint64(7)) << "7";
    }
    void numberCells()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, cell);
        QCOMPARE(numberCell(stored), cell);
    }

    void textCellsDropBlanksAndNulls()
    {
        QCOMPARE(textCell(QVariant(QStringLiteral("  北京 "))), QString::fromUtf8("北京"));
        // QString treats null and empty as equal, so this proves only that no text comes out.
        QCOMPARE(textCell(QVariant()), QString());
    }

    void fundingMustBeANumber_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << "" << QString::fromUtf8("经费不能为空,请输入以万元为单位的数字！！！");
        QTest::newRow("blank") << "  " << QString::fromUtf8("经费不能为空,请输入以万元为单位的数字！！！");
        QTest::newRow("letters") << "abc" << QString::fromUtf8("经费输入有误,请输入以万元为单位的数字！！！");
        QTest::newRow("comma") << "1,5" << QString::fromUtf8("经费输入有误,请输入以万元为单位的数字！！！");
        // Qt's number parsing accepts "inf" as a valid double, so a successful conversion is not
        // enough; the value must also be finite.
        QTest::newRow("infinite") << "inf" << QString::fromUtf8("经费输入有误,请输入以万元为单位的数字！！！");
        // An empty message marks the rows that must be accepted; the test derives the expected ok
        // from it.
        QTest::newRow("number") << "12.5" << QString();
        QTest::newRow("padded") << " 3 " << QString();
    }
    void fundingMustBeANumber()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        const PageDescription& page = *pageDescription(12);
        // Every input but jf answers "1", so a refusal can only come from the funding text.
        const ColumnValues values = columnValues(page, page.insertColumns, [&](const char* name) {
            return QLatin1String(name) == QLatin1String("jf") ? typed : QStringLiteral("1");
        });
        QCOMPARE(values.ok, message.isEmpty());
        QCOMPARE(values.refusal, message);
        if (!values.ok) {
            QCOMPARE(values.focus, QStringLiteral("jf"));
        } else {
            // columns and values run in parallel, so the position of jf in one finds its value in
            // the other. The type matters as well: " 3 " has to be bound as a double, not as the
            // typed text.
            const qsizetype index = values.columns.indexOf(QStringLiteral("jf"));
            QCOMPARE(values.values.at(index).typeId(), QMetaType::Double);
        }
    }

    // No typed text, key or number ever stands in a statement's text.
    void everyValueIsBound_data()
    {
        QTest::addColumn<int>("page");
        for (int page = 1; page <= 14; ++page)
            QTest::newRow(qPrintable(QString::number(page))) << page;
    }
    void everyValueIsBound()
    {
        QFETCH(int, page);
        const PageDescription& description = *pageDescription(page);
        // The quote would close a text literal if this were pasted into the SQL, and the word
        // "drop" makes any such pasting easy to find.
        const QString hostile = QStringLiteral("x'); drop table zja01; --");
        auto reader = [&](const char* name) {
            // Two kinds of input can't take the long text: flags answer "1" so that their columns
            // are written, and jf needs a number or columnValues would refuse the whole page.
            const FieldDescription* field = fieldDescription(description, name);
            if (field && field->kind == InputKind::Flag)
                return QStringLiteral("1");
            if (QLatin1String(name) == QLatin1String("jf"))
                return QStringLiteral("4.25");
            return hostile;
        };
        const ColumnValues inserted = columnValues(description, description.insertColumns, reader);
        QVERIFY(inserted.ok);
        const Statement insert = insertStatement(description, 4242, inserted);
        const ColumnValues updated = columnValues(description, description.updateColumns, reader);
        // The condition brings its own placeholder and value, which have to be counted along with
        // those of the columns.
        const Statement update = updateStatement(description, updated, QStringLiteral("id = ?"), {4242});
        for (const Statement& statement : {insert, update}) {
            QVERIFY2(!statement.sql.contains(QStringLiteral("drop")), qPrintable(statement.sql));
            QVERIFY(!statement.sql.contains(QStringLiteral("4242")));
            QVERIFY(!statement.sql.contains(QStringLiteral("4.25")));
            // Placeholders are bound by position, so one too many or too few would shift or lose
            // values.
            QCOMPARE(statement.sql.count(QLatin1Char('?')), statement.values.size());
        }
        // The key goes in first, as a 64-bit integer, ahead of the column values.
        QCOMPARE(insert.values.first(), QVariant(qint64(4242)));
    }

    void emptyInputsWriteEmptyTextNotNull()
    {
        const PageDescription& page = *pageDescription(4);
        // The reader returns null strings on purpose: Qt's SQL drivers bind a null QString as
        // NULL, so columnValues has to replace them with empty text.
        const ColumnValues values = columnValues(page, page.insertColumns, [](const char*) { return QString(); });
        for (const QVariant& value : values.values) {
            // The comparison below can't tell null from empty, so nullness needs this check of its
            // own.
            QVERIFY(!value.toString().isNull());
            QCOMPARE(value.toString(), QString(""));
        }
    }

    void educationFlagsAreLeftOutWhenUnticked_data()
    {
        QTest::addColumn<QString>("highestLevel");
        QTest::addColumn<QString>("highestDegree");
        QTest::addColumn<QStringList>("flagColumns");
        QTest::newRow("both") << "1" << "1" << QStringList{"A08F01", "A08F02"};
        QTest::newRow("level only") << "1" << "0" << QStringList{"A08F01"};
        QTest::newRow("degree only") << "0" << "1" << QStringList{"A08F02"};
        QTest::newRow("neither") << "0" << "0" << QStringList{};
    }
    void educationFlagsAreLeftOutWhenUnticked()
    {
        QFETCH(QString, highestLevel);
        QFETCH(QString, highestDegree);
        QFETCH(QStringList, flagColumns);
        const PageDescription& page = *pageDescription(3);
        auto reader = [&](const char* name) {
            if (QLatin1String(name) == QLatin1String("chkA08F01"))
                return highestLevel;
            if (QLatin1String(name) == QLatin1String("chkA08F02"))
                return highestDegree;
            return QStringLiteral("8--x");
        };
        const ColumnValues inserted = columnValues(page, page.insertColumns, reader);
        QStringList flags = inserted.columns.filter(QRegularExpression(QStringLiteral("^A08F")));
        QCOMPARE(flags, flagColumns);
        // The flags must stand before A0801, whichever of them are present.
        QCOMPARE(inserted.columns.last(), QStringLiteral("A0801"));
        const ColumnValues updated = columnValues(page, page.updateColumns, reader);
        // An update writes both flags whatever the ticks; if it skipped an unticked one, the flag
        // saved earlier would stay in the row.
        QCOMPARE(updated.columns.filter(QRegularExpression(QStringLiteral("^a08f"))).size(), 2);
    }

    // Every name a description uses exists: inputs, table columns.
    void descriptionsMatchTheSchema()
    {
        qarnet::testing::AppFolder folder;
        Database db;
        QVERIFY(db.open(folder.databasePath()));
        // Adding a page means changing this count and the 1 to 14 loop in everyValueIsBound_data.
        QCOMPARE(subRecordPageDescriptions().size(), size_t(14));
        for (const PageDescription& page : subRecordPageDescriptions()) {
            const QString where = QStringLiteral("page %1").arg(page.page);
            QSet<QString> columns;
            // Both sides are lowered before comparing, since the descriptions mix spellings such
            // as A08F01 and a08f01.
            for (const QString& column : db.columnsOf(QString::fromUtf8(page.table)))
                columns.insert(column.toLower());
            QVERIFY2(!columns.isEmpty(), qPrintable(where));
            // A failing QVERIFY2 returns only from the lambda, so the loop goes on and one run can
            // report several wrong names.
            auto column = [&](const char* name) {
                QVERIFY2(columns.contains(QString::fromUtf8(name).toLower()), qPrintable(where + " " + name));
            };
            auto input = [&](const char* name) {
                QVERIFY2(fieldDescription(page, name), qPrintable(where + " " + name));
            };
            QVERIFY2(columns.contains(expertColumn(page).toLower()), qPrintable(where + " expert column"));
            for (const GridColumnDescription& grid : page.columns) {
                column(grid.column);
                // endColumn is null unless the grid column shows a period.
                if (grid.endColumn)
                    column(grid.endColumn);
                for (const char* name : grid.loads)
                    input(name);
            }
            for (const StoredFieldDescription& load : page.storedLoads) {
                column(load.column);
                input(load.field);
            }
            for (const RecordLoad& load : page.recordLoads) {
                column(load.column);
                input(load.field);
            }
            for (const auto* writes : {&page.insertColumns, &page.updateColumns}) {
                QVERIFY2(!writes->empty(), qPrintable(where));
                for (const ColumnWrite& write : *writes) {
                    column(write.column);
                    input(write.field);
                }
            }
            for (const char* name : page.listFillOrder)
                input(name);
            for (const char* name : page.lockedByClick)
                input(name);
            if (page.deleteNeeds)
                input(page.deleteNeeds);
        }
    }
};

// The test class lives in a .cpp file, so its moc output has to be included here for the slots to
// be found.
QTEST_MAIN(PageValuesTest)
#include "test_page_values.moc"
