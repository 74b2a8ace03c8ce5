// The desktop entry and the file type that installing adds.
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

QByteArray readFile(const QString &path) {
    // A file that can't be opened gives empty bytes, which the tests catch with an ASSERT before
    // they parse anything.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray readSource(const char *name) {
    // The folder is a string literal set by the build, joined to "/" at compile time, so the tests
    // don't depend on the directory they are run from.
    return readFile(QStringLiteral(QUOR_RES_DIR "/") + name);
}

// The first element of each name the metainfo holds, and its text.
QMap<QString, QString> metainfoElements(const QByteArray &xml, QString *error) {
    QMap<QString, QString> found;
    QXmlStreamReader reader(xml);
    // atEnd() is also true after a parse error, so bad XML ends the loop and is reported through
    // error; elements found before that point are still returned.
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        // Copied because name() is only a view into the reader, and readElementText() below moves
        // the reader on.
        const QString name = reader.name().toString();
        // A release carries its version in an attribute, not as text. Later releases are skipped,
        // so the first one listed is kept.
        if (name == u"release") {
            if (!found.contains(name))
                found.insert(name, reader.attributes().value("version").toString());
        } else if (name == u"id" || name == u"launchable" || name == u"mediatype") {
            // Moves the reader to the closing tag. It also raises a parse error if the element has
            // child elements.
            const QString text = reader.readElementText();
            if (!found.contains(name))
                found.insert(name, text);
        }
    }
    *error = reader.hasError() ? reader.errorString() : QString();
    return found;
}

TEST(DesktopFiles, MimeTypeForChordSequencesIsWellFormed) {
    const QByteArray xml = readSource("quor-mime.xml");
    ASSERT_FALSE(xml.isEmpty());
    QXmlStreamReader reader(xml);
    QString type, comment, glob, alias;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (reader.name() == u"mime-type")
            type = reader.attributes().value("type").toString();
        else if (reader.name() == u"comment")
            comment = reader.readElementText();
        else if (reader.name() == u"glob")
            glob = reader.attributes().value("pattern").toString();
        else if (reader.name() == u"alias")
            alias = reader.attributes().value("type").toString();
    }
    // The loop ends on a parse error too, so this must come before the value checks; otherwise
    // broken XML would look like wrong values.
    ASSERT_FALSE(reader.hasError()) << qPrintable(reader.errorString());
    EXPECT_EQ(type, "application/x-quor-sequence");
    EXPECT_EQ(comment, "Quor Chord Sequence");
    EXPECT_EQ(glob, "*.cms");
    EXPECT_EQ(alias, "application/x-quor.document");
}

TEST(DesktopFiles, DesktopEntryOpensAndPrintsSequences) {
    const QString entry = QString::fromUtf8(readSource("quor.desktop.in"));
    ASSERT_FALSE(entry.isEmpty());
    EXPECT_TRUE(entry.startsWith("[Desktop Entry]\n"));
    // The line breaks on both sides make this match a whole line, so a longer key that ends in the
    // same letters doesn't count.
    EXPECT_TRUE(entry.contains("\nType=Application\n"));
    EXPECT_TRUE(entry.contains("\nName=Quor\n"));
    EXPECT_TRUE(entry.contains("\nMimeType=application/x-quor-sequence;\n"));
    // The template is read before the build fills it in, so the launcher placeholder is still
    // there. %f stands for a single file in a desktop entry.
    EXPECT_TRUE(entry.contains("\nExec=@QUOR_LAUNCHER_EXEC@ %f\n"));
    EXPECT_TRUE(entry.contains("\n[Desktop Action Print]\n"));
    EXPECT_TRUE(entry.contains("\nExec=@QUOR_LAUNCHER_EXEC@ /p %f\n"));
}

// Software centres join the metainfo, the desktop entry and the file type by
// these names; the validator checks none of them against the others.
TEST(DesktopFiles, MetainfoAgreesWithTheDesktopEntryTheFileTypeAndTheVersion) {
    // Read from the build folder, unlike the MIME file and the desktop template, because the
    // finished metainfo is made by the build.
    const QString metainfo = QStringLiteral(QUOR_RES_BUILD_DIR "/" QUOR_APP_ID ".metainfo.xml");
    const QByteArray xml = readFile(metainfo);
    ASSERT_FALSE(xml.isEmpty()) << qPrintable(metainfo);
    QString error;
    const QMap<QString, QString> elements = metainfoElements(xml, &error);
    ASSERT_TRUE(error.isEmpty()) << qPrintable(error);

    // An element that is missing reads as an empty string here, so it fails the comparison just as
    // a wrong value does.
    EXPECT_EQ(elements.value("id").toStdString(), QUOR_APP_ID);
    EXPECT_EQ(elements.value("launchable").toStdString(), QUOR_APP_ID ".desktop");
    // The name must also lead to a real desktop file beside the metainfo, not just match the
    // expected text.
    EXPECT_TRUE(QFileInfo::exists(QStringLiteral(QUOR_RES_BUILD_DIR "/") + elements.value("launchable")));
    EXPECT_EQ(elements.value("mediatype").toStdString(), "application/x-quor-sequence");
    EXPECT_TRUE(QString::fromUtf8(readSource("quor-mime.xml"))
                    .contains("type=\"" + elements.value("mediatype") + '"'));
    // The newest release, which comes first, is the one being built.
    EXPECT_EQ(elements.value("release").toStdString(), QUOR_VERSION);
}

} // namespace
