// The desktop entry and the file type that installing adds.
#include <QFile>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

QByteArray readSource(const char *name) {
    QFile file(QStringLiteral(QUOR_RES_DIR "/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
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
    EXPECT_TRUE(entry.contains("\nType=Application\n"));
    EXPECT_TRUE(entry.contains("\nName=Quor\n"));
    EXPECT_TRUE(entry.contains("\nMimeType=application/x-quor-sequence;\n"));
    EXPECT_TRUE(entry.contains("\nExec=@QUOR_LAUNCHER@ %f\n"));
    EXPECT_TRUE(entry.contains("\n[Desktop Action Print]\n"));
    EXPECT_TRUE(entry.contains("\nExec=@QUOR_LAUNCHER@ /p %f\n"));
}

} // namespace
