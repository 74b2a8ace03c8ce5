/*
 * Runs the two modal steps of a picture export: choosing the subject and colours, then choosing a
 * file and writing it. The functions do not call each other; the caller draws the chosen subject
 * into a Picture between them. Both return false on cancel, and the second also when writing
 * fails.
 */
#include "widgets/picture_export_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QVBoxLayout>

#include "core/messages.h"

bool askPictureChoice(QWidget *parent, const QStringList &subjects, PictureChoice &choice) {
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Export Image"));
    auto *layout = new QVBoxLayout(&dialog);
    auto *subject = new QComboBox(&dialog);
    subject->addItems(subjects);
    // Brings an index from an earlier choice into range: with three subjects, 5 becomes 2.
    subject->setCurrentIndex(std::clamp(choice.subject, 0, static_cast<int>(subjects.size()) - 1));
    auto *screen = new QCheckBox(QStringLiteral("In the screen's colours (else on white paper)"), &dialog);
    screen->setChecked(choice.screenColours);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(new QLabel(QStringLiteral("Picture of:"), &dialog));
    layout->addWidget(subject);
    layout->addWidget(screen);
    layout->addWidget(buttons);
    // choice is written after this test, so cancelling leaves the caller's values untouched.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    choice.subject = subject->currentIndex();
    choice.screenColours = screen->isChecked();
    return true;
}

bool exportPictureWithDialog(QWidget *parent, const Picture &picture, const QString &suggested) {
    const QStringList &filters = imageFormatFilters();
    QFileDialog dialog(parent, QStringLiteral("Export Image"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(filters);
    dialog.selectFile(suggested);
    // A name typed without a suffix gets the picked format's, before the dialog asks about replacing.
    dialog.setDefaultSuffix(QStringLiteral("svg"));
    // Keeps the default suffix in step with the filter. The first filter is the SVG one; the
    // others are PNG at different scales.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, &filters](const QString &filter) {
        dialog.setDefaultSuffix(filters.indexOf(filter) == 0 ? QStringLiteral("svg") : QStringLiteral("png"));
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    const QString path = dialog.selectedFiles().constFirst();
    // The filter picks the scale; a name ending in ".svg" is an SVG whatever the filter.
    auto format = static_cast<ImageFormat>(std::max<qsizetype>(0, filters.indexOf(dialog.selectedNameFilter())));
    // The cast above needs the filters in the order of ImageFormat's values; an unknown filter
    // counts as the first. A PNG filter with "a.svg" writes SVG, while the SVG filter with "a.png"
    // takes its format from the name.
    if (imageFormatOfName(path) == ImageFormat::Svg)
        format = ImageFormat::Svg;
    else if (format == ImageFormat::Svg)
        format = imageFormatOfName(path);
    const FileResult written = writePicture(picture, path, format);
    // The failure is shown here, so the caller need not report it again.
    if (!written)
        showMessage(written.message, QStringLiteral("Quor Error!"));
    return written.ok;
}
