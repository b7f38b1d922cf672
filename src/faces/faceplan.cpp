#include "faces/faceplan.h"

#include "faces/facefile.h"
#include "faces/facerenderer.h"
#include "host/picturepath.h"
#include "signdata/cp932.h"
#include "signdata/picturename.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace {

QList<Section> sectionsOf(const SignTable &table)
{
    if (table.isSplitLayout())
        return {Section::Types, Section::Destinations};
    return {Section::Destinations};
}

// One key for the spellings of a name that the picture lookup leads to one
// file: either separator, with or without the leading one, "." parts and
// doubled separators passed over, case and the form of a character ("〜"
// and "～") ignored. Two rows spelling one file differently then share one
// picture, rather than the second replacing what the first just made.
QString keyOf(const QString &storedName)
{
    static const QRegularExpression separators(QStringLiteral("[\\\\/]"));
    QStringList kept;
    for (const QString &part : storedName.split(separators, Qt::SkipEmptyParts)) {
        if (part != QLatin1String("."))
            kept.append(Cp932::windowsForm(part).toCaseFolded());
    }
    return kept.join(u'\\');
}

// The file name a stored name ends in, after its last separator.
QString fileNameOf(const QString &storedName)
{
    return storedName.mid(qMax(storedName.lastIndexOf(u'\\'), storedName.lastIndexOf(u'/')) + 1);
}

QString notAFileReason(const QString &storedName)
{
    return QStringLiteral("「%1」が画像ファイルではありません（名前付きパイプやデバイスなど）").arg(storedName);
}

FacePlan::Job::Kind kindOf(const QString &faceName)
{
    return FaceText::isBlankName(FaceText::fromName(faceName)) ? FacePlan::Job::Kind::Plain : FacePlan::Job::Kind::Face;
}

} // namespace

bool FacePlan::isTemplateName(const QString &storedName)
{
    return keyOf(storedName) == keyOf(QLatin1String(templateName));
}

FacePlan FacePlan::missingFaces(const SignTable &table, const QString &folder, Naming naming)
{
    FacePlan plan;
    QHash<QString, qsizetype> jobOf; // by keyOf(storedName)
    // path: where the picture goes, when not where the name leads.
    const auto addRow = [&](const QString &storedName, int row, Section section, Job::Kind kind, bool setsPicture,
                            bool replaces, const QString &path = QString()) {
        const QString key = keyOf(storedName);
        if (const auto found = jobOf.constFind(key); found != jobOf.constEnd()) {
            Job &job = plan.jobs[*found];
            // A picture is drawn once, from the first face that names it
            // or is to be given it. A later face that would draw something
            // else into the same file (its name leads there, or its name
            // and the first one's make one file name) is left out and
            // told; the first face's picture is never drawn over.
            const bool drawsTheSame = kind == job.kind
                && (kind != Job::Kind::Face || FaceText::fromName(table.row(row).name) == job.text.line);
            if (row >= 0 && !job.rows.isEmpty() && !drawsTheSame) {
                const QString first = table.row(job.rows.constFirst()).name;
                plan.skipped.append(
                    {row, storedName,
                     setsPicture
                         ? QStringLiteral("画像のファイル名「%1」がほかの幕（%2）と同じになるので作りませんでした")
                               .arg(storedName.mid(1), first)
                         : QStringLiteral("画像「%1」はほかの幕（%2）の文字で作るので、この幕の文字では"
                                          "作りませんでした")
                               .arg(storedName, first)});
                return;
            }
            job.rows.append(row);
            // A row that is to name the picture still must, whoever
            // named the file first; the name it gets leads to the
            // same file as its own.
            job.setsPicture = job.setsPicture || setsPicture;
            return;
        }
        Job job;
        job.kind = kind;
        job.storedName = storedName;
        job.path = path.isEmpty() ? PicturePath::join(folder, storedName) : path;
        if (row >= 0 && kind != Job::Kind::Template)
            job.text = {FaceText::fromName(table.row(row).name), {}};
        job.section = section;
        if (row >= 0)
            job.rows.append(row);
        job.setsPicture = setsPicture;
        job.replaces = replaces;
        jobOf.insert(key, plan.jobs.size());
        plan.jobs.append(job);
    };
    // Told once a file, at the first row naming it, as a picture made is.
    QSet<QString> skippedKeys;
    const auto skip = [&](int row, const QString &storedName, const QString &reason) {
        if (!skippedKeys.contains(keyOf(storedName))) {
            skippedKeys.insert(keyOf(storedName));
            plan.skipped.append({row, storedName, reason});
        }
    };

    PicturePath::Match templateMatch;
    const bool templateMissing = PicturePath::resolve(folder, QLatin1String(templateName), &templateMatch).isEmpty()
        && !templateMatch.notAFile;

    for (const Section section : sectionsOf(table)) {
        for (const int row : table.entryRows(section)) {
            const SignRow &entry = table.row(row);
            const QString image = entry.image;
            const bool isTemplate = !image.isEmpty() && isTemplateName(image);
            if (isTemplate || image.isEmpty()) {
                if (naming == Naming::KeepNames) {
                    if (isTemplate && templateMatch.notAFile)
                        skip(row, image, notAFileReason(image));
                    else if (isTemplate && templateMissing)
                        addRow(image, row, Section::Destinations, Job::Kind::Template, false, false);
                    continue;
                }
                const OwnPicture own = ownPicture(folder, entry.name, row);
                if (own.notAFile) {
                    skip(row, own.storedName, notAFileReason(own.storedName));
                    continue;
                }
                addRow(own.storedName, row, section, kindOf(entry.name), true, own.exists, own.path);
                continue;
            }
            PicturePath::Match match;
            if (!PicturePath::resolve(folder, image, &match).isEmpty())
                continue; // it has its picture
            if (match.notAFile) {
                skip(row, image, notAFileReason(image));
            } else if (!PictureName::staysInside(image)) {
                skip(row, image,
                     QStringLiteral("「%1」はデータフォルダの外を指すか、ファイル名になっていません").arg(image));
            } else if (!FaceFile::canWrite(image)) {
                skip(row, image, QStringLiteral("「%1」は作れません。作れる画像は .bmp、.png、.jpg です").arg(image));
            } else if (FaceFile::isDeviceName(fileNameOf(image))) {
                skip(
                    row, image,
                    QStringLiteral("「%1」はWindowsではデバイスの名前なので、画像のファイル名にできません").arg(image));
            } else {
                addRow(image, row, section, kindOf(entry.name), false, false);
            }
        }
    }
    // End markers name the template too: the file names it, so it is made,
    // at the destinations' size as in the editor.
    if (naming == Naming::KeepNames && templateMissing) {
        for (int row = 0; row < table.rowCount(); ++row) {
            if (table.isMarkerRow(row) && isTemplateName(table.row(row).image)) {
                addRow(table.row(row).image, row, Section::Destinations, Job::Kind::Template, false, false);
                break;
            }
        }
    }
    if (naming == Naming::NewNames && templateMissing)
        plan.jobs.append(templateJob(folder));
    return plan;
}

FacePlan::Job FacePlan::templateJob(const QString &folder)
{
    Job job;
    job.kind = Job::Kind::Template;
    job.storedName = QLatin1String(templateName);
    job.path = PicturePath::join(folder, job.storedName);
    return job;
}

FacePlan::OwnPicture FacePlan::ownPicture(const QString &folder, const QString &faceName, int row)
{
    const QString name = QLatin1Char('\\') + FaceFile::fileNameFor(faceName, row);
    PicturePath::Match match;
    const QString found = PicturePath::resolve(folder, name, &match);
    OwnPicture own;
    own.notAFile = match.notAFile;
    own.exists = !found.isEmpty();
    own.path = own.exists ? found : PicturePath::join(folder, name);
    QString problem;
    own.storedName = own.exists ? PicturePath::nameInside(found, folder, &problem).value_or(name) : name;
    return own;
}

QList<FacePlan::FaceSize> FacePlan::faceSizes(const SignTable &table, const QString &folder, Section section)
{
    QList<FaceSize> faces;
    for (const int row : table.entryRows(table.effectiveSection(section))) {
        const QString image = table.row(row).image;
        if (image.isEmpty() || isTemplateName(image))
            continue;
        const QString path = PicturePath::resolve(folder, image);
        if (path.isEmpty())
            continue;
        const QSize size = QImageReader(path).size();
        if (size.isValid())
            faces.append({row, size});
    }
    return faces;
}

QSize FacePlan::mostCommon(const QList<FaceSize> &faces)
{
    QList<QPair<QSize, int>> counts; // in the order first seen, so that ties go to the first
    for (const FaceSize &face : faces) {
        const auto found = std::find_if(counts.begin(), counts.end(),
                                        [&](const QPair<QSize, int> &c) { return c.first == face.size; });
        if (found == counts.end())
            counts.append({face.size, 1});
        else
            ++found->second;
    }
    const auto most
        = std::max_element(counts.begin(), counts.end(),
                           [](const QPair<QSize, int> &a, const QPair<QSize, int> &b) { return a.second < b.second; });
    return most == counts.end() ? QSize() : most->first;
}

QSize FacePlan::commonSize(const SignTable &table, const QString &folder, Section section, const QSize &fallback)
{
    QList<FaceSize> faces = faceSizes(table, folder, section);
    faces.removeIf([](const FaceSize &face) { return !FaceStyle::sizeProblem(face.size).isEmpty(); });
    const QSize most = mostCommon(faces);
    return most.isValid() ? most : fallback;
}

bool FacePlan::make(const Job &job, const FaceStyle &style, QString *error)
{
    if (const QString problem = FaceStyle::sizeProblem(style.size); !problem.isEmpty()) {
        *error = problem;
        return false;
    }
    // What was missing when the plan was made may be there by now (made
    // since, or another program's): only a job that is to replace a
    // picture does. The write itself would replace anything at the path,
    // a named pipe too.
    const QFileInfo target(job.path);
    if (!job.replaces && (target.exists() || target.isSymLink())) {
        *error = QStringLiteral("「%1」がもうあります。置き換えません").arg(job.path);
        return false;
    }
    QImage picture;
    switch (job.kind) {
    case Job::Kind::Face: picture = FaceRenderer::render(job.text, style); break;
    case Job::Kind::Plain: picture = FaceRenderer::plain(style.size, style.background); break;
    case Job::Kind::Template: picture = FaceRenderer::plain(style.size, QColor(255, 255, 255)); break;
    }
    const QString folder = QFileInfo(job.path).absolutePath();
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("フォルダ「%1」を作れません").arg(QDir::toNativeSeparators(folder));
        return false;
    }
    return FaceFile::write(picture, job.path, error);
}
