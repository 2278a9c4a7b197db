// The preset file: the reader on literal INI text as Qt lays it out, the writer's encoding, header
// rules and appending another file.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <limits>

#include "fresh_ini.h"
#include "pp_support.h"

using namespace PPTest;

namespace
{
// The file is closed on return, so the text is complete when a reader opens it. Writing the same
// name again replaces the content.
QString WriteText(const QTemporaryDir& dir, const char* name, const QByteArray& text)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    return path;
}

// The header has no search tag and ends inside [General], so a key appended right after it still
// belongs to that section.
const char kHeader[] = "[General]\nTimeStamp=1700000000\nDisplayName=Klar\nCategory=natural\n"
                       "VersionMajor=1\nVersionMinor=15\nVersionBuild=2593\nVersionFamily=12\n";

// The index is padded to six digits, as the reader expects: 2 becomes [Operator_000002]. The
// kernel is taken as it is, so a test can write names that no catalogue knows.
QByteArray Operator(int index, const char* kernel, const QByteArray& params = QByteArray())
{
    QByteArray text = QByteArray("[") + QString::asprintf("Operator_%06i", index).toLatin1() + "]\n";
    text += QByteArray("Kernel=") + kernel +
            "\neType=1\nbActive=true\niprecalcSmooth=0\nbReadBWPoint=false\n"
            "bCalcBW=true\nbCalcGradation=false\n";
    return text + params;
}

// One parameter of the given kind whose array holds `size` and the listed 1-based entries.
QByteArray Param(int k, int kind, const QByteArray& size, std::initializer_list<std::pair<int, int>> entries)
{
    // The size is passed as text apart from the entries, so a file can claim more or fewer values
    // than it holds. An entry {1, 500} writes uiValue=500 at place 1, which reads as 0.5.
    const QByteArray p = "Parameter_" + QByteArray::number(k);
    QByteArray text = p + "\\eType=" + QByteArray::number(kind) + "\n";
    for (const auto& e : entries)
        text += p + "\\pfValues\\" + QByteArray::number(e.first) +
                "\\uiValue=" + QByteArray::number(e.second) + "\n";
    return text + p + "\\pfValues\\size=" + size + "\n";
}
} // namespace

// Runs whole files through the reader and compares the stack, the header and the exact text
// printed, then checks how many values each parameter kind takes.
TEST(PresetReader, LiteralFilesInQtLayout)
{
    QTemporaryDir dir;
    CHostScope scope;
    // Makes the host deny this one kernel, so the unknown-kernel case does not depend on the real
    // catalogue.
    scope.host.missing.insert(QStringLiteral("MP_calcPixelNotInCatalogue"));

    struct Case
    {
        const char* what;
        QByteArray text;
        // A gap still gives true, an unknown kernel false. The gap ends the stack, while the
        // unknown kernel is left out and the operators after it are still read.
        bool result;
        std::vector<std::string> kernels;
        // The full output, so an unexpected extra line fails the case as well.
        std::string printed;
    };
    const std::vector<Case> cases = {
        {"empty stack", kHeader, true, {}, ""},
        {"one slider of 0.5",
         QByteArray(kHeader) + Operator(0, "MP_calcPixelSharpen", Param(0, 0, "1", {{1, 500}})),
         true,
         {"MP_calcPixelSharpen"},
         ""},
        {"gap in the numbering",
         QByteArray(kHeader) + Operator(0, "MP_calcPixelSharpen") + Operator(2, "MP_calcPixelDeNoiseMedian"),
         true,
         {"MP_calcPixelSharpen"},
         "Preset " + dir.filePath("case.ini").toStdString() +
             ": die Nummerierung der Operatoren springt bei Operator_000002 (erwartet Operator_000001); nicht "
             "gelesen: Operator_000002\n"},
        {"third kernel unknown",
         QByteArray(kHeader) + Operator(0, "MP_calcPixelSharpen") + Operator(1, "MP_calcPixelDeNoiseMedian") +
             Operator(2, "MP_calcPixelNotInCatalogue") + Operator(3, "MP_calcPixelBasicTools"),
         false,
         {"MP_calcPixelSharpen", "MP_calcPixelDeNoiseMedian", "MP_calcPixelBasicTools"},
         "Missing Effect: MP_calcPixelNotInCatalogue\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CPostProcessing pp;
        // Stands for a stack from before the load. It must be gone afterwards, as loading from the
        // own path replaces the operators.
        AddOperator(pp, "MP_calcPixelOldStack", {0.1f});
        pp.SetSettingsPath(WriteText(dir, "case.ini", c.text));
        testing::internal::CaptureStdout();
        const bool result = pp.FromSettings();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed);
        EXPECT_EQ(result, c.result);
        // The header is taken over in every case, also where the call returns false.
        EXPECT_EQ(pp.m_uiTimeStamp, 1700000000u);
        EXPECT_EQ(pp.m_sDisplayName, QStringLiteral("Klar"));
        EXPECT_EQ(pp.m_sCategory, QStringLiteral("natural"));
        ASSERT_EQ(pp.m_vOperators.size(), static_cast<int>(c.kernels.size()));
        for (size_t i = 0; i < c.kernels.size(); ++i)
        {
            const SOperator& op = pp.m_vOperators[static_cast<int>(i)];
            EXPECT_EQ(op.sKernel.toStdString(), c.kernels[i]);
            // The id is derived from the kernel name, so two operators with the same kernel share
            // it.
            EXPECT_EQ(op.uiId, static_cast<unsigned>(qHash(op.sKernel)));
            EXPECT_TRUE(op.bActive);
            EXPECT_TRUE(op.bCalcBW);
            EXPECT_EQ(op.eType, 1);
        }
    }

    // The slider case's value, and the kinds' read limits against the stored array sizes.
    CPostProcessing pp;
    // Stored sizes and kinds disagree on purpose. Kind 0 with size 5 takes one value, kind 2 with
    // size 14 takes twelve, and kind 6 with size 300 is read up to place 256. The last parameter
    // claims 2147483647 values and holds one.
    pp.SetSettingsPath(WriteText(
        dir, "kinds.ini",
        QByteArray(kHeader) +
            Operator(0, "MP_calcPixelBasicTools",
                     Param(0, 0, "1", {{1, 500}}) + Param(1, 0, "5", {{1, 250}, {2, 900}, {5, 100}}) +
                         Param(2, 2, "14", {{1, 1}, {12, 12}, {13, 13}, {14, 14}}) +
                         Param(3, 6, "300", {{1, 5}, {256, 256}, {257, 257}, {300, 300}}) +
                         Param(4, 9, "1", {{1, 500}}) + Param(5, 0, "2147483647", {{1, 300}}))));
    ASSERT_TRUE(pp.FromSettings());
    ASSERT_EQ(pp.m_vOperators.size(), 1);
    const SOperator& op = pp.m_vOperators[0];
    // Kind 9 is unknown: not appended, the walk goes on to Parameter_5.
    ASSERT_EQ(op.vParameters.size(), 5);
    // 500 / 1000 = 0.5.
    EXPECT_FLOAT_EQ(op.vParameters[0].pfValues[0], 0.5f);
    EXPECT_FLOAT_EQ(op.vParameters[1].pfValues[0], 0.25f);
    // The stored 900 at place 2 is ignored, as a slider has a single value.
    EXPECT_EQ(op.vParameters[1].pfValues[1], 0.0f);
    EXPECT_EQ(op.vParameters[2].eType, 2);
    // Places count from 1 in the file and from 0 in the array: entry 12 with 12 / 1000 lands at
    // index 11, and entry 13 is not read.
    EXPECT_FLOAT_EQ(op.vParameters[2].pfValues[11], 0.012f);
    EXPECT_EQ(op.vParameters[2].pfValues[12], 0.0f);
    EXPECT_EQ(op.vParameters[3].eType, 6);
    EXPECT_FLOAT_EQ(op.vParameters[3].pfValues[255], 0.256f);
    // A huge stored size reads the kind's one value and sizes nothing.
    EXPECT_FLOAT_EQ(op.vParameters[4].pfValues[0], 0.3f);
}

// The tag's key is found in any of the spellings listed, and a path without a file reads as an
// empty preset.
TEST(PresetReader, SearchTagAnyCaseAndMissingFile)
{
    QTemporaryDir dir;
    CHostScope scope;
    for (const char* key : {"SearchTag", "Searchtag", "SEARCHTAG"})
    {
        SCOPED_TRACE(key);
        CPostProcessing pp;
        // The key follows the header directly and so falls into [General].
        pp.SetSettingsPath(WriteText(dir, "tag.ini", QByteArray(kHeader) + key + "=Architektur\n"));
        ASSERT_TRUE(pp.FromSettings());
        EXPECT_EQ(pp.m_sSearchTag, QStringLiteral("Architektur"));
        // The translated tag shows the same word as the stored one here.
        EXPECT_EQ(pp.m_sSearchTagTranslated, QStringLiteral("Architektur"));
    }

    // Filled with old values first, so the checks below show that a load without a file clears
    // them instead of leaving them.
    CPostProcessing pp;
    AddOperator(pp, "MP_calcPixelSharpen", {0.5f});
    pp.m_sDisplayName = QStringLiteral("alt");
    pp.m_uiTimeStamp = 5;
    pp.m_sSearchTag = QStringLiteral("x");
    pp.SetSettingsPath(dir.filePath(QStringLiteral("absent.ini")));
    // An absent file is no error: the call returns true with an empty stack.
    EXPECT_TRUE(pp.FromSettings());
    EXPECT_TRUE(pp.m_vOperators.isEmpty());
    EXPECT_TRUE(pp.m_sDisplayName.isEmpty());
    EXPECT_EQ(pp.m_uiTimeStamp, 0u);
    EXPECT_TRUE(pp.m_sSearchTag.isEmpty());
    // Reading must not create the file as a side effect.
    EXPECT_FALSE(QFile::exists(pp.m_sSettingsPath));
}

// Checks the raw keys in the written file first, then reads it back through the class, so an error
// made alike in writer and reader cannot hide.
TEST(PresetWriter, ValueEncodingAndArraySize)
{
    QTemporaryDir dir;
    CHostScope scope;
    CPostProcessing pp;
    SOperator& op = AddOperator(pp, "MP_calcPixelBasicTools", {0.5f, 1.0f, 0.0004f, 0.0f});
    // The reference op is used here, before the next AddOperator, which may move the operators in
    // memory.
    op.vParameters[0].eType = 2; // a spline: its fourth value is read back
    op.vParameters[0].pfValues[3] = 0.3f;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Values the unsigned encoding cannot hold: below 0, NaN, beyond 4294967.295.
    AddOperator(pp, "MP_calcPixelSharpen", {-1.0f, nan, 5.0e6f, 4096.5f});
    pp.SetSettingsPath(dir.filePath(QStringLiteral("out.ini")));
    // False writes the preset as it is, without turning it into a user preset.
    pp.ToSettings(false);

    // Opened with plain QSettings, past the class's own reader, to see what was really stored.
    QSettings raw(pp.m_sSettingsPath, QSettings::IniFormat);
    struct Expect
    {
        const char* key;
        QVariant value;
    };
    // The size is the place of the last value that is not 0 before encoding. Values at places 1
    // and 4 give 4, a lone 0.0 gives 0, but 0.0004 gives 1 although it is stored as 0. Below 0 and
    // NaN become 0, 5.0e6 is held to 4294967295, and 4096.5 becomes 4096500.
    const std::vector<Expect> expects = {
        {"VersionMajor", 1},
        {"VersionMinor", 15},
        {"VersionBuild", 2593},
        {"VersionFamily", 12},
        {"Operator_000000/Parameter_0/pfValues/size", 4},
        {"Operator_000000/Parameter_0/pfValues/1/uiValue", 500},
        {"Operator_000000/Parameter_0/pfValues/4/uiValue", 300},
        {"Operator_000000/Parameter_1/pfValues/1/uiValue", 1000},
        {"Operator_000000/Parameter_2/pfValues/size", 1},
        {"Operator_000000/Parameter_2/pfValues/1/uiValue", 0},
        {"Operator_000000/Parameter_3/pfValues/size", 0},
        {"Operator_000001/Parameter_0/pfValues/1/uiValue", 0},
        {"Operator_000001/Parameter_0/pfValues/size", 1},
        {"Operator_000001/Parameter_1/pfValues/1/uiValue", 0},
        {"Operator_000001/Parameter_2/pfValues/1/uiValue", 4294967295u},
        {"Operator_000001/Parameter_3/pfValues/1/uiValue", 4096500},
    };
    for (const Expect& e : expects)
    {
        SCOPED_TRACE(e.key);
        // Compared as text, because QSettings returns INI values as strings whatever type was
        // written.
        EXPECT_EQ(raw.value(QString::fromLatin1(e.key)).toString(), e.value.toString());
    }
    // Zeros before the last value are not written; the reader takes an absent place as 0.
    EXPECT_FALSE(raw.contains(QStringLiteral("Operator_000000/Parameter_0/pfValues/2/uiValue")));
    EXPECT_EQ(raw.value(QStringLiteral("Operator_000000/Kernel")).toString(),
              QStringLiteral("MP_calcPixelBasicTools"));
    EXPECT_EQ(raw.value(QStringLiteral("Operator_000000/bActive")).toString(), QStringLiteral("true"));

    // And back: the stack reads as written (0.0004 as 0).
    CPostProcessing back;
    // A second object, so nothing left in the first can make the result look right.
    back.SetSettingsPath(pp.m_sSettingsPath);
    ASSERT_TRUE(back.FromSettings());
    ASSERT_EQ(back.m_vOperators.size(), 2);
    const SOperator& b0 = back.m_vOperators[0];
    ASSERT_EQ(b0.vParameters.size(), 4);
    EXPECT_FLOAT_EQ(b0.vParameters[0].pfValues[0], 0.5f);
    EXPECT_FLOAT_EQ(b0.vParameters[0].pfValues[3], 0.3f);
    EXPECT_EQ(b0.vParameters[1].pfValues[0], 1.0f);
    EXPECT_EQ(b0.vParameters[2].pfValues[0], 0.0f);
    // An array of size 0 reads as zeros throughout.
    for (float v : b0.vParameters[3].pfValues)
        ASSERT_EQ(v, 0.0f);
}

// Saving as a user preset changes the category in the file, and the time stamp only when the
// preset was not a user preset before.
TEST(PresetWriter, UserPresetStampAndCategory)
{
    QTemporaryDir dir;
    CHostScope scope;
    struct Case
    {
        const char* category;
        bool asUser;
        // Whether the file gets the current time instead of the stored 1234.
        bool restamped;
        const char* written;
    };
    const Case cases[] = {
        {"natural", true, true, "user"},
        {"natural", false, false, "natural"},
        {"user", true, false, "user"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.category) + (c.asUser ? " as user" : ""));
        CPostProcessing pp;
        pp.m_sCategory = QString::fromLatin1(c.category);
        pp.m_sDisplayName = QStringLiteral("Weich");
        pp.m_uiTimeStamp = 1234;
        const QString path = dir.filePath(QStringLiteral("stamp.ini"));
        // The clock is read before and after the save, so the stamp can be checked as a range
        // without knowing the exact second.
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        // Saving to a given path is an export: the object's own path, stamp and category must stay
        // as they were, also when the file differs.
        pp.ToSettings(path, c.asUser);
        const qint64 after = QDateTime::currentSecsSinceEpoch();
        EXPECT_TRUE(pp.m_sSettingsPath.isEmpty());
        EXPECT_EQ(pp.m_uiTimeStamp, 1234u);
        EXPECT_EQ(pp.m_sCategory, QString::fromLatin1(c.category));
        const CFreshIni raw(path);
        EXPECT_EQ(raw->value(QStringLiteral("Category")).toString(), QString::fromLatin1(c.written));
        const qint64 stamp = raw->value(QStringLiteral("TimeStamp")).toLongLong();
        if (c.restamped)
        {
            EXPECT_GE(stamp, before);
            EXPECT_LE(stamp, after);
        }
        else
        {
            EXPECT_EQ(stamp, 1234);
        }
    }
}

// Loading from a path given as argument adds that file's operators behind the present ones and
// ignores its header, unlike the call without a path, which replaces everything.
TEST(PresetReader, AppendingAnotherFileKeepsHeaderAndStack)
{
    QTemporaryDir dir;
    CHostScope scope;
    CPostProcessing two;
    two.m_sDisplayName = QStringLiteral("Zwei");
    two.m_sCategory = QStringLiteral("artwork");
    AddOperator(two, "MP_calcPixelSharpen", {0.2f});
    AddOperator(two, "MP_calcPixelDeNoiseMedian", {0.7f});
    const QString twoPath = dir.filePath(QStringLiteral("two.ini"));
    two.ToSettings(twoPath, false);

    CPostProcessing three;
    three.m_sDisplayName = QStringLiteral("Drei");
    three.m_sCategory = QStringLiteral("natural");
    three.m_uiTimeStamp = 77;
    // The file does not exist and is not read; the path is set to show that the append leaves it
    // alone.
    three.SetSettingsPath(QStringLiteral("own.ini"));
    for (float v : {0.1f, 0.3f, 0.9f})
        AddOperator(three, "MP_calcPixelBasicTools", {v});
    // Three operators plus the file's two make five, so the new ones sit at 3 and 4 in the file's
    // order.
    EXPECT_TRUE(three.FromSettings(twoPath));
    ASSERT_EQ(three.m_vOperators.size(), 5);
    EXPECT_EQ(three.m_vOperators[3].sKernel, QStringLiteral("MP_calcPixelSharpen"));
    EXPECT_FLOAT_EQ(three.m_vOperators[4].vParameters[0].pfValues[0], 0.7f);
    EXPECT_EQ(three.m_sDisplayName, QStringLiteral("Drei"));
    EXPECT_EQ(three.m_sCategory, QStringLiteral("natural"));
    EXPECT_EQ(three.m_uiTimeStamp, 77u);
    EXPECT_EQ(three.m_sSettingsPath, QStringLiteral("own.ini"));
    // The append applies to this one load; the flag is down again, so the next plain load replaces
    // the stack.
    EXPECT_FALSE(three.m_bAppendOnLoad);
}

// A display name with its category in front, and the cases in which the category is left out.
TEST(PresetNames, UserAsStoredOthersThroughTranslation)
{
    CPostProcessing pp;
    pp.m_sDisplayName = QStringLiteral("Mein Look");
    pp.m_sCategory = QStringLiteral("user");
    EXPECT_EQ(pp.GetDisplayName(), QStringLiteral("Mein Look"));
    EXPECT_EQ(pp.GetDisplayNameWithCategory(), QStringLiteral("user Mein Look"));
    // An empty category must not leave a space in front of the name.
    pp.m_sCategory.clear();
    EXPECT_EQ(pp.GetDisplayNameWithCategory(), QStringLiteral("Mein Look"));
    // A name that holds its category's word names it once (no "Natural Natural clear", nor "natural
    // Dramatic natural" where the language puts the word last); a word that only contains it is no match.
    const struct
    {
        const char* name;
        const char* shown;
    } cases[] = {{"natural", "natural"},
                 {"Natural clear", "Natural clear"},
                 {"natural-soft", "natural-soft"},
                 {"Dramatic natural", "Dramatic natural"},
                 {"Very (natural) light", "Very (natural) light"},
                 {"Naturally", "natural Naturally"},
                 {"Unnatural", "natural Unnatural"},
                 {"Supernaturally natural", "Supernaturally natural"},
                 {"Clear", "natural Clear"}};
    pp.m_sCategory = QStringLiteral("natural");
    // Case does not matter for the match: "Natural clear" has the word of "natural". The name
    // itself is shown as written. In "Supernaturally natural" the first word is no match, but the
    // second is.
    for (const auto& c : cases)
    {
        pp.m_sDisplayName = QString::fromUtf8(c.name);
        EXPECT_EQ(pp.GetDisplayNameWithCategory(), QString::fromUtf8(c.shown)) << c.name;
    }
}

// Another form of the category's word is the same word ("Farbtreu hell" in "Farbtreue" is no
// "Farbtreue Farbtreu hell"): German adjective and noun endings, French gender and number, English
// plurals and "-al". A different word on the same stem, a word inside another, or a stem too short
// to tell keeps the category in front. (No catalogue is loaded: the category shows as its key.)
TEST(PresetNames, AnotherFormOfTheCategorysWordSaysItOnce)
{
    // A category of two words needs both in order: "Couleurs vives" shares just the first with
    // "Couleurs fidèles", and "Colour true" has the words of "True colour" the wrong way round, so
    // both keep the category in front.
    const struct
    {
        const char* category;
        const char* name;
        // True if the name is shown alone, false if the category stands before it.
        bool once;
    } cases[] = {
        // The same word in another form.
        {"Farbtreue", "Farbtreu", true},
        {"Farbtreue", "Farbtreu hell", true},
        {"Natürlich", "Sehr natürliche Farben", true},
        {"Leuchten", "Weiche Leuchte", true},
        {"Landschaft", "Landschaften am Abend", true},
        {"Monochrom", "Monochromes Bild", true},
        {"Künstlerisch", "Künstlerischer Blick", true},
        {"Künstlerisch", "Künstlerischem Blick", true},
        {"Couleurs fidèles", "Couleur fidèle, clair", true},
        {"Naturel", "Naturels doux", true},
        {"Original", "Tons originaux", true},
        {"Lueur", "Lueurs douces", true},
        {"True colour", "True colours, bright", true},
        {"Glow", "Soft glows", true},
        {"Natural", "Nature at dusk", true},
        {"Architecture", "Architectural lines", true},
        {"Surreal", "SURREAL", true},
        // A different word, or the word only inside another.
        {"Natural", "Naturally", false},
        {"Natural", "Unnatural", false},
        {"Surreal", "Surrealism", false},
        {"Künstlerisch", "Künstler", false},
        {"Architektur", "Architekt", false},
        {"Natürlich", "Natürlichkeit", false},
        {"Farbtreue", "Farbe", false},
        {"Farbtreue", "Treue", false},
        {"Landschaft", "Landschaftlich", false},
        {"Naturel", "Naturaliste", false},
        {"User", "Uses", false},
        {"Couleurs fidèles", "Couleurs vives", false},
        {"True colour", "Colour true", false},
    };
    CPostProcessing pp;
    for (const auto& c : cases)
    {
        // The texts hold umlauts and accents, so they are decoded as UTF-8; Latin-1 would break
        // each such letter into two.
        pp.m_sCategory = QString::fromUtf8(c.category);
        pp.m_sDisplayName = QString::fromUtf8(c.name);
        // For "Farbtreue" and "Farbe" this gives "Farbtreue Farbe"; for "Farbtreu" the name stays
        // alone.
        const QString shown = c.once ? pp.m_sDisplayName : pp.m_sCategory + QLatin1Char(' ') + pp.m_sDisplayName;
        EXPECT_EQ(pp.GetDisplayNameWithCategory(), shown) << c.category << " / " << c.name;
    }
}

// A preset holds at most 32 operators of at most ten parameters (the rows of the kernels' block): a
// file beyond that is refused whole with one warning naming it (a render of 300 local-contrast
// operators ran for minutes), and appending one to a stack leaves the stack as it was.
TEST(PresetReader, OversizedPresetsAreRefusedWhole)
{
    QTemporaryDir dir;
    CHostScope scope;
    // Writes a preset with the given number of operators. The first one gets all the parameters,
    // the others one each, so the two limits can be tested apart.
    auto stack = [&](const char* name, int operators, int parameters) {
        QByteArray text(kHeader);
        for (int i = 0; i < operators; ++i)
        {
            QByteArray params;
            for (int k = 0; k < (i == 0 ? parameters : 1); ++k)
                params += Param(k, 0, "1", {{1, 500}});
            text += Operator(i, "MP_calcPixelLocalContrast", params);
        }
        return WriteText(dir, name, text);
    };
    // 32 operators and ten parameters are just within the limits; one more of either is refused.
    // The large counts give the same kind of message, so the check does not depend on being near
    // the limit.
    struct
    {
        const char* name;
        int operators;
        int parameters; // of the first operator
        bool taken;
        // The start of the message after the path; null where the file is taken.
        const char* warning;
    } cases[] = {
        {"32 operators", 32, 1, true, nullptr},
        {"ten parameters", 1, 10, true, nullptr},
        {"33 operators", 33, 1, false, "33 Operatoren; ein Preset hat höchstens 32"},
        {"300 local-contrast operators", 300, 1, false, "300 Operatoren; ein Preset hat höchstens 32"},
        {"eleven parameters", 1, 11, false, "Operator_000000: mehr als 10 Parameter"},
        {"5000 parameters", 2, 5000, false, "Operator_000000: mehr als 10 Parameter"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CPostProcessing pp;
        // Each case writes the same file name again, so the path in the expected message is the
        // same for all.
        pp.SetSettingsPath(stack("case.ini", c.operators, c.parameters));
        testing::internal::CaptureStdout();
        EXPECT_EQ(pp.FromSettings(), c.taken);
        const std::string printed = testing::internal::GetCapturedStdout();
        // A refused file leaves no operators at all, not the first 32.
        EXPECT_EQ(pp.m_vOperators.size(), c.taken ? c.operators : 0);
        if (c.taken)
        {
            EXPECT_EQ(pp.m_vOperators[0].vParameters.size(), c.parameters);
            EXPECT_EQ(printed, "");
        }
        else
        {
            // Position 0 means that the output begins with this text; the message may go on after
            // it.
            EXPECT_EQ(printed.find("Preset " + dir.filePath("case.ini").toStdString() + ": " + c.warning), 0u)
                << printed;
            // One line break in the output means one warning, however far the file is over the
            // limit.
            EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
        }
    }

    // Appending: 20 and 12 make 32; 20 and 13 leave the 20 as they were.
    CPostProcessing pp;
    pp.SetSettingsPath(stack("twenty.ini", 20, 1));
    ASSERT_TRUE(pp.FromSettings());
    // The limit counts the whole stack and not the file alone: 20 + 12 = 32 just fits.
    EXPECT_TRUE(pp.FromSettings(stack("twelve.ini", 12, 1)));
    EXPECT_EQ(pp.m_vOperators.size(), 32);
    // Cuts the stack back to the first 20 for the case that goes one too far, 20 + 13 = 33.
    pp.m_vOperators.resize(20);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(pp.FromSettings(stack("thirteen.ini", 13, 1)));
    // The message gives both counts, since a file of 13 operators would be fine by itself.
    EXPECT_NE(testing::internal::GetCapturedStdout().find("13 Operatoren zu den vorhandenen 20"), std::string::npos);
    EXPECT_EQ(pp.m_vOperators.size(), 20);
}

// Parameter groups carry their index without leading zeros and are read in number order, up to the
// first gap.
TEST(PresetReader, TenParametersReloadInNumberOrder)
{
    QTemporaryDir dir;
    CHostScope scope;
    CPostProcessing pp;
    // Added without values; the ten parameters are set up by hand below.
    SOperator& op = AddOperator(pp, "MP_calcPixelBasicTools", {});
    op.vParameters.resize(10);
    for (int k = 0; k < 10; ++k)
    {
        // One parameter of kind 2 among sliders, with a twelfth value, so parameters read in the
        // wrong order would show in the kind as well as in the values.
        op.vParameters[k].eType = k == 7 ? 2 : 0;
        // The values differ for each index, from 0.05 to 0.5, and are whole thousandths, 50 to
        // 500, so the file can hold them without loss.
        op.vParameters[k].pfValues[0] = 0.05f * static_cast<float>(k + 1);
        if (k == 7)
            op.vParameters[k].pfValues[11] = 0.75f;
    }
    const QString path = dir.filePath(QStringLiteral("ten.ini"));
    pp.ToSettings(path, false);

    CPostProcessing back;
    back.SetSettingsPath(path);
    ASSERT_TRUE(back.FromSettings());
    ASSERT_EQ(back.m_vOperators.size(), 1);
    const SOperator& read = back.m_vOperators[0];
    ASSERT_EQ(read.vParameters.size(), 10);
    for (int k = 0; k < 10; ++k)
    {
        SCOPED_TRACE(k);
        EXPECT_EQ(read.vParameters[k].eType, k == 7 ? 2 : 0);
        // 0.05f * (k + 1) and the value read back may differ in the last bits, hence the
        // tolerance.
        EXPECT_NEAR(read.vParameters[k].pfValues[0], 0.05f * static_cast<float>(k + 1), 1e-6f);
    }
    EXPECT_FLOAT_EQ(read.vParameters[7].pfValues[11], 0.75f);

    // Without Parameter_9 the reading stops after Parameter_8: nine parameters.
    QSettings raw(path, QSettings::IniFormat);
    // Removing a group takes all keys below it, here the kind and the value array of the last
    // parameter.
    raw.remove(QStringLiteral("Operator_000000/Parameter_9"));
    // QSettings writes changes with a delay; sync puts them in the file before the reader opens
    // it.
    raw.sync();
    // The same object loads again. The earlier stack is replaced, so index 0 is the operator just
    // read.
    ASSERT_TRUE(back.FromSettings());
    EXPECT_EQ(back.m_vOperators[0].vParameters.size(), 9);
    // A gap after Parameter_1 ends the walk there, whatever follows.
    raw.remove(QStringLiteral("Operator_000000/Parameter_2"));
    raw.sync();
    ASSERT_TRUE(back.FromSettings());
    // Parameter_0 and Parameter_1 are left, although Parameter_3 to Parameter_8 are still in the
    // file.
    EXPECT_EQ(back.m_vOperators[0].vParameters.size(), 2);
}
