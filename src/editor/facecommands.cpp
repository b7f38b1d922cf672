/*
 * Makes face pictures and stores their names in the sign table: for the selected entries, for
 * every entry still without a picture, as the blank template, or by cutting one roll picture into
 * several faces. Each command follows one order: check the data folder (and, where text is drawn,
 * the style), gather the files, ask once before replacing files that already exist, write them
 * through FacePlan or RollCut, tell the host of each written file, and only then push one undoable
 * change onto the document. The style last used is kept in m_style and shared by all commands;
 * m_latin adds a Latin reading under each face's text. makeFace hands a selection of several
 * entries on to makeSelectedFaces.
 */
#include "editor/facecommands.h"

#include "editor/document.h"
#include "editor/editcommands.h"
#include "faces/facefonts.h"
#include "faces/faceplan.h"
#include "faces/latinreading.h"
#include "host/host.h"
#include "host/picturepath.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

// These titles serve both as dialog titles and as the names of the undo steps the commands push.
const QString makeFaceTitle = QStringLiteral("幕画像の作成");
const QString makeMissingTitle = QStringLiteral("画像のない幕をまとめて作成");
const QString cutRollTitle = QStringLiteral("幕の切り出し");
// Asked only when at least one face to be made has text, since a blank face draws nothing that
// could be hidden.
const QString hiddenTextQuestion
    = QStringLiteral("文字の色と背景の色が同じなので、文字が見えません。このまま作りますか？");

// At most this many faces are named one by one in the summary.
constexpr int listedInSummary = 12;

// A file about to be replaced, and the rows it is made for.
struct Replaced
{
    // The path as FacePlan or the cut gives it; compared by absolute path in otherFacesShowing.
    QString path;
    // May be empty: a cut face that becomes a new entry has no row yet.
    QList<int> rows;
};

// The other faces whose picture is one of the files: replacing it changes
// theirs too, which the question says. A face is never named as another
// user of its own picture, nor one name twice (faces of one name, in both
// sections or several 「00空白」). Each row's picture is looked up once.
QStringList otherFacesShowing(const SignTable &table, const QString &folder, const QList<Replaced> &files)
{
    // Keyed by absolute path, so that a row whose picture resolves to the same file by another
    // spelling is still matched.
    QHash<QString, const Replaced *> byPath;
    // Names of the faces the files are being made for; rows with these names are never reported as
    // other users.
    QSet<QString> making;
    for (const Replaced &file : files) {
        byPath.insert(QFileInfo(file.path).absoluteFilePath(), &file);
        for (const int row : file.rows)
            making.insert(table.row(row).name);
    }
    QStringList names;
    for (int row = 0; row < table.rowCount(); ++row) {
        const QString &name = table.row(row).name;
        // Marker rows and rows without a picture show no file; a name already listed is not
        // counted twice.
        if (table.isMarkerRow(row) || table.row(row).image.isEmpty() || making.contains(name) || names.contains(name))
            continue;
        const QString found = PicturePath::resolve(folder, table.row(row).image);
        // A picture that resolves to no file cannot be one of the files being replaced.
        if (found.isEmpty())
            continue;
        const Replaced *file = byPath.value(QFileInfo(found).absoluteFilePath());
        // A row the file is made for is not another user of it, even when its name differs from
        // the others.
        if (file && !file->rows.contains(row))
            names.append(name);
    }
    return names;
}

QString sharedNote(const QStringList &names)
{
    if (names.isEmpty())
        return {};
    // With names A, B, C and D this reads 「A」「B」「C」など; with three or fewer, all are named and など
    // is left off.
    return QStringLiteral("\n「%1」%2もこの画像を使っています。置き換えると、その幕の画像も変わります。")
        .arg(names.mid(0, 3).join(QStringLiteral("」「")), names.size() > 3 ? QStringLiteral("など") : QString());
}

// One question before the files there already are replaced, for all of them:
// a few named, how many, and the other faces that show them. Asked with No
// the default; true when the user says to replace.
bool askToReplace(Host &host, const SignTable &table, const QString &folder, const QList<Replaced> &files,
                  const QString &title)
{
    // Only file names are shown, not folders; with five files the question names the first three,
    // adds など and says 5個.
    QStringList names;
    for (const Replaced &file : files)
        names.append(QFileInfo(file.path).fileName());
    const QString some = names.mid(0, 3).join(QStringLiteral("」「"));
    return host.ask(QStringLiteral("「%1」%2はすでにあります（%3個）。置き換えますか？")
                            .arg(some, names.size() > 3 ? QStringLiteral("など") : QString())
                            .arg(names.size())
                        + sharedNote(otherFacesShowing(table, folder, files)),
                    title, Host::Preset::No);
}

} // namespace

FaceCommands::FaceCommands(Document &document, Host &host) : m_document(document), m_host(host) { }

const FaceStyle &FaceCommands::style() const
{
    // style() is const, so the family is filled in on the first call only, and a family stored by
    // then is kept.
    if (!m_familyChosen) {
        m_style.family = FaceFonts::defaultFamily();
        m_familyChosen = true;
    }
    return m_style;
}

int FaceCommands::selectedRow() const
{
    const QList<int> rows = m_document.selectedRows();
    // -1 when nothing is selected; callers use canMakeFace to check for that.
    return rows.isEmpty() ? -1 : rows.constFirst();
}

bool FaceCommands::canMakeFace() const
{
    return selectedRow() >= 0;
}

bool FaceCommands::checkDataFolder()
{
    if (!m_document.dataFolder().isEmpty())
        return true;
    m_host.notify(QStringLiteral("幕画像はデータファイルのあるフォルダに作ります。先にデータを保存してください"));
    return false;
}

FaceText FaceCommands::defaultText() const
{
    // A blank face (「00空白」) shows nothing, as a roll sign's does.
    const QString text = FaceText::fromName(m_document.table().row(selectedRow()).name);
    return {FaceText::isBlankName(text) ? QString() : text, {}};
}

QString FaceCommands::selectedName() const
{
    return m_document.table().row(selectedRow()).name;
}

QSize FaceCommands::defaultSize() const
{
    // The size most common among the section's pictures, with the last size used as the fallback.
    return FacePlan::commonSize(m_document.table(), m_document.dataFolder(), m_document.section(), m_style.size);
}

QString FaceCommands::styleProblem(const FaceStyle &style) const
{
    // Checked in this order: the size first, then an empty family (no Japanese font found at all),
    // then whether the chosen family is installed.
    if (const QString problem = FaceStyle::sizeProblem(style.size); !problem.isEmpty())
        return problem;
    if (style.family.isEmpty())
        return QStringLiteral("日本語の書体が見つかりません。日本語の書体（fonts-noto-cjk など）を入れてください");
    if (!FaceFonts::isInstalled(style.family))
        return QStringLiteral("書体「%1」は入っていません。ほかの書体を選んでください").arg(style.family);
    return {};
}

int FaceCommands::selectedCount() const
{
    return int(m_document.selectedRows().size());
}

bool FaceCommands::makeFace(const FaceText &text, const FaceStyle &style)
{
    if (!canMakeFace() || !checkDataFolder())
        return false;
    if (const QString problem = styleProblem(style); !problem.isEmpty()) {
        m_host.notify(problem);
        return false;
    }
    // The style is remembered before anything is written, so it is kept even when the user
    // declines later.
    rememberStyle(style);
    // With several entries selected, the given text is not used; each face is drawn from its own
    // name.
    if (selectedCount() > 1)
        return makeSelectedFaces(style);
    // A text made only of blanks would show nothing anyway, so the question is skipped for it.
    if (style.hidesText() && !(text.line.trimmed().isEmpty() && text.subLine.trimmed().isEmpty())
        && !m_host.ask(hiddenTextQuestion, makeFaceTitle, Host::Preset::No))
        return false;
    const int row = selectedRow();
    const QString folder = m_document.dataFolder();
    const FacePlan::OwnPicture own = FacePlan::ownPicture(folder, m_document.table().row(row).name, row);
    // A named pipe, a device, a folder or a dangling link of the name is
    // never written over.
    const QFileInfo existing(own.path);
    // isSymLink catches a dangling link, which exists() reports as missing.
    const bool occupied = existing.exists() || existing.isSymLink();
    if (own.notAFile || (occupied && !existing.isFile())) {
        m_host.notify(QStringLiteral("「%1」は画像ファイルではないので置き換えられません").arg(existing.fileName()));
        return false;
    }
    if (occupied) {
        const QString shared = sharedNote(otherFacesShowing(m_document.table(), folder, {{own.path, {row}}}));
        if (!m_host.ask(QStringLiteral("「%1」はすでにあります。置き換えますか？").arg(existing.fileName()) + shared,
                        makeFaceTitle, Host::Preset::No))
            return false;
    }
    FacePlan::Job job;
    job.text = text;
    job.path = own.path;
    job.replaces = true; // asked above
    QString error;
    if (!FacePlan::make(job, style, &error)) {
        m_host.notify(error);
        return false;
    }
    // The host hears of the file before the table changes, so a picture already on view can be
    // reloaded.
    m_host.pictureWritten(own.path);
    // Pushing only a real change keeps an empty step out of the undo history.
    if (m_document.table().row(row).image != own.storedName)
        m_document.push(new ChangeRowItems(m_document, makeFaceTitle, row, &SignRow::image, own.storedName));
    return true;
}

bool FaceCommands::makeSelectedFaces(const FaceStyle &style)
{
    const SignTable &table = m_document.table();
    const QString folder = m_document.dataFolder();
    // A file to make, and the selected faces it is made for.
    struct Face
    {
        QString path;
        QString storedName;
        FaceText text;
        QList<int> rows;
        bool occupied = false;
    };
    QList<Face> faces;
    // Each entry reads "name: reason" and ends up in the summary.
    QStringList notMade; // "name: reason"
    for (const int row : m_document.selectedRows()) {
        const QString &name = table.row(row).name;
        const FacePlan::OwnPicture own = FacePlan::ownPicture(folder, name, row);
        const QFileInfo existing(own.path);
        const bool occupied = existing.exists() || existing.isSymLink();
        // A named pipe, a device, a folder or a dangling link of the name is
        // never written over.
        if (own.notAFile || (occupied && !existing.isFile())) {
            notMade.append(QStringLiteral("%1: 「%2」は画像ファイルではないので置き換えられません")
                               .arg(name, existing.fileName()));
            continue;
        }
        // A blank face (「00空白」) shows nothing, as a roll sign's does.
        const QString line = FaceText::fromName(name);
        FaceText text{FaceText::isBlankName(line) ? QString() : line, {}};
        // The Latin reading is derived from the line as stored, which is empty for a blank face.
        if (m_latin)
            text.subLine = LatinReading::of(text.line);
        // Names that lead to one file make it once; another text would draw
        // over the first face's picture.
        const auto same
            = std::find_if(faces.begin(), faces.end(), [&](const Face &face) { return face.path == own.path; });
        if (same != faces.end()) {
            if (same->text.line == text.line)
                same->rows.append(row);
            else
                notMade.append(QStringLiteral("%1: 「%2」は「%3」の画像になるので作りませんでした")
                                   .arg(name, existing.fileName(), table.row(same->rows.constFirst()).name));
            continue;
        }
        faces.append({own.path, own.storedName, text, {row}, occupied});
    }

    // Only the faces kept after the path check count; a blank face's line is empty.
    const bool anyText
        = std::any_of(faces.begin(), faces.end(), [](const Face &face) { return !face.text.line.isEmpty(); });
    if (anyText && style.hidesText() && !m_host.ask(hiddenTextQuestion, makeFaceTitle, Host::Preset::No))
        return false;

    // Files there already are replaced only when the user says so, once for all.
    QList<Replaced> replaced;
    for (const Face &face : std::as_const(faces)) {
        if (face.occupied)
            replaced.append({face.path, face.rows});
    }
    if (!replaced.isEmpty()) {
        if (!askToReplace(m_host, table, folder, replaced, makeFaceTitle)) {
            for (const Face &face : std::as_const(faces)) {
                if (face.occupied)
                    notMade.append(QStringLiteral("%1: 「%2」がすでにあるので残しました")
                                       .arg(table.row(face.rows.constFirst()).name, QFileInfo(face.path).fileName()));
            }
            // Declining keeps every face whose file is new; only the occupied ones are dropped.
            faces.removeIf([](const Face &face) { return face.occupied; });
        }
    }

    // All picture changes go into one ChangeRowItems, so one undo reverts the whole batch.
    ChangeRowItems::Values pictures;
    int made = 0;
    for (const Face &face : std::as_const(faces)) {
        FacePlan::Job job;
        job.text = face.text;
        job.path = face.path;
        job.replaces = face.occupied;
        QString error;
        if (!FacePlan::make(job, style, &error)) {
            notMade.append(QStringLiteral("%1: %2").arg(table.row(face.rows.constFirst()).name, error));
            continue;
        }
        ++made;
        m_host.pictureWritten(face.path);
        for (const int row : face.rows) {
            if (table.row(row).image != face.storedName)
                pictures.append({row, face.storedName});
        }
    }
    if (!pictures.isEmpty())
        m_document.push(new ChangeRowItems(m_document, makeFaceTitle, &SignRow::image, pictures));
    m_host.notify(summary(made, false, notMade, false));
    // True once any file was written, even if others failed; those failures are listed in the
    // summary.
    return made > 0;
}

void FaceCommands::makeMissing(const Progress &progress)
{
    if (!checkDataFolder())
        return;
    if (const QString problem = styleProblem(style()); !problem.isEmpty()) {
        m_host.notify(problem);
        return;
    }
    const SignTable &table = m_document.table();
    const QString folder = m_document.dataFolder();
    FacePlan plan = FacePlan::missingFaces(table, folder, FacePlan::Naming::NewNames);
    // With neither jobs nor skipped faces there is nothing to make or report.
    if (plan.jobs.isEmpty() && plan.skipped.isEmpty()) {
        m_host.notify(QStringLiteral("画像のない幕はありません"));
        return;
    }

    // Only faces with text show it; blank faces and the template have none.
    const bool anyText = std::any_of(plan.jobs.begin(), plan.jobs.end(),
                                     [](const FacePlan::Job &job) { return job.kind == FacePlan::Job::Kind::Face; });
    if (anyText && m_style.hidesText() && !m_host.ask(hiddenTextQuestion, makeMissingTitle, Host::Preset::No))
        return;

    QStringList notMade; // "name: reason"
    // A face by its name; the blank template, which is no face, by its file.
    const auto faceOf = [&](const FacePlan::Job &job) {
        return job.rows.isEmpty() ? QFileInfo(job.path).fileName() : table.row(job.rows.constFirst()).name;
    };
    for (const FacePlan::Skipped &skipped : plan.skipped)
        notMade.append(QStringLiteral("%1: %2").arg(table.row(skipped.row).name, skipped.reason));

    // Files already named after faces are replaced only when the user says so, once for all.
    QList<Replaced> replaced;
    for (const FacePlan::Job &job : plan.jobs) {
        if (job.replaces)
            replaced.append({job.path, job.rows});
    }
    if (!replaced.isEmpty()) {
        if (!askToReplace(m_host, table, folder, replaced, makeMissingTitle)) {
            for (const FacePlan::Job &job : plan.jobs) {
                if (job.replaces)
                    notMade.append(QStringLiteral("%1: 「%2」がすでにあるので残しました")
                                       .arg(faceOf(job), QFileInfo(job.path).fileName()));
            }
            plan.jobs.removeIf([](const FacePlan::Job &job) { return job.replaces; });
        }
    }

    // Each section in the size most common among its pictures, else the last size used.
    const QSize sizes[] = {FacePlan::commonSize(table, folder, Section::Destinations, m_style.size),
                           FacePlan::commonSize(table, folder, Section::Types, m_style.size)};
    ChangeRowItems::Values pictures;
    int made = 0; // faces; the blank template is told apart
    bool templateMade = false;
    bool stopped = false;
    for (qsizetype i = 0; i < plan.jobs.size(); ++i) {
        // Called before each job with the number done so far; a false return stops the run, but
        // the files already written keep their pictures in the table.
        if (progress && !progress(int(i), int(plan.jobs.size()))) {
            stopped = true;
            break;
        }
        FacePlan::Job job = plan.jobs.at(i);
        if (m_latin && job.kind == FacePlan::Job::Kind::Face)
            job.text.subLine = LatinReading::of(job.text.line);
        FaceStyle style = m_style;
        // The template always takes the destinations' size.
        style.size = job.kind == FacePlan::Job::Kind::Template ? sizes[0] : sizes[job.section == Section::Types];
        QString error;
        if (!FacePlan::make(job, style, &error)) {
            notMade.append(QStringLiteral("%1: %2").arg(faceOf(job), error));
            continue;
        }
        if (job.kind == FacePlan::Job::Kind::Template)
            templateMade = true;
        else
            ++made;
        m_host.pictureWritten(job.path);
        // Jobs that do not set a picture still count as made but leave the table as it is.
        if (job.setsPicture) {
            for (const int row : job.rows)
                pictures.append({row, job.storedName});
        }
    }
    // The closing call reports completion, e.g. progress(5, 5) after five jobs; it is left out
    // when the user stopped the run.
    if (progress && !stopped && !plan.jobs.isEmpty())
        progress(int(plan.jobs.size()), int(plan.jobs.size()));
    if (!pictures.isEmpty())
        m_document.push(new ChangeRowItems(m_document, makeMissingTitle, &SignRow::image, pictures));

    m_host.notify(summary(made, templateMade, notMade, stopped));
}

bool FaceCommands::isMissingTemplate(const QString &storedName) const
{
    const QString &folder = m_document.dataFolder();
    if (folder.isEmpty() || !FacePlan::isTemplateName(storedName))
        return false;
    PicturePath::Match match;
    // A name that resolves to something other than a file is occupied rather than missing, so it
    // is not offered for making.
    return PicturePath::resolve(folder, storedName, &match).isEmpty() && !match.notAFile;
}

bool FaceCommands::makeTemplate()
{
    if (!checkDataFolder())
        return false;
    const FacePlan::Job job = FacePlan::templateJob(m_document.dataFolder());
    // White, at the size of the destinations' faces; no text, so no font.
    FaceStyle style = m_style;
    // The destinations' common size, matching the size makeMissing gives the template.
    style.size = FacePlan::commonSize(m_document.table(), m_document.dataFolder(), Section::Destinations, m_style.size);
    QString error;
    if (!FacePlan::make(job, style, &error)) {
        m_host.notify(error);
        return false;
    }
    m_host.pictureWritten(job.path);
    return true;
}

QString FaceCommands::summary(int made, bool templateMade, const QStringList &notMade, bool stopped)
{
    // e.g. made 3 with the template gives 「幕画像を3枚と白紙の画像を作りました。」; made 0 without the template still
    // reports 0枚.
    QString summary = !templateMade ? QStringLiteral("幕画像を%1枚作りました。").arg(made)
        : made > 0 ? QStringLiteral("幕画像を%1枚と白紙の画像を作りました。").arg(made)
                   : QStringLiteral("白紙の画像を作りました。");
    if (stopped)
        summary += QStringLiteral("\n途中で取りやめました。残りは作っていません。");
    if (!notMade.isEmpty()) {
        summary += QStringLiteral("\n\n作らなかった幕（%1）:\n").arg(notMade.size());
        summary += notMade.mid(0, listedInSummary).join(u'\n');
        // With 15 failures, 12 are listed and the note reads ほか3件.
        if (notMade.size() > listedInSummary)
            summary += QStringLiteral("\nほか%1件").arg(notMade.size() - listedInSummary);
    }
    return summary;
}

bool FaceCommands::cutRoll(const QImage &picture, const QString &picturePath, const RollCut::Cuts &cuts)
{
    if (cuts.isEmpty() || !checkDataFolder())
        return false;
    const SignTable &table = m_document.table();
    const Section section = m_document.section();
    const QList<int> selected = m_document.selectedRows();
    // Faces beyond the selected entries become new entries: 5 cuts with 2 selected add 3; more
    // entries selected than cuts add none.
    const int added = qMax(0, cuts.count - int(selected.size()));
    // Told before anything is written: no file is made for a face that
    // would find no row.
    if (added > 0) {
        // Checked before any file is written, so a refused cut leaves nothing behind.
        const int fit = table.roomForRows();
        if (added > fit) {
            m_host.notify(QStringLiteral("データファイルに保存できるのは%1行までです。幕を%2個加えることになりますが、"
                                         "あと%3個しか加えられないので、何も切り出しませんでした")
                              .arg(SignTable::MaxRows)
                              .arg(added)
                              .arg(fit));
            return false;
        }
        // New entries change the section's count item; if that count cannot be kept exact, the cut
        // is refused rather than written.
        if (!table.isCountExact(section)) {
            m_host.notify(
                QStringLiteral("%1の最後の番号「%2」が大きすぎて、幕の数に合わせて変えられません。"
                               "幕を加えずに切り出すには、切り出す数だけ幕を選んでください")
                    .arg(sectionWord(table.effectiveSection(section)), table.header(table.countItem(section))));
            return false;
        }
    }

    const QString folder = m_document.dataFolder();
    // One file name for each cut, derived from the roll picture's path.
    const QStringList names = RollCut::fileNames(picturePath, cuts.count);
    QStringList paths;
    QStringList storedNames;
    QList<Replaced> replaced;
    for (qsizetype face = 0; face < names.size(); ++face) {
        // A file there under another case is replaced in place, as the face
        // maker replaces one.
        const FacePlan::OwnPicture own = FacePlan::ownPicture(folder, names.at(face).chopped(4), 0);
        const QFileInfo existing(own.path);
        const bool occupied = existing.exists() || existing.isSymLink();
        if (own.notAFile || (occupied && !existing.isFile())) {
            m_host.notify(QStringLiteral("「%1」は画像ファイルではないので置き換えられません。何も切り出しませんでした")
                              .arg(existing.fileName()));
            return false;
        }
        // An occupied file is tied to the selected row it will be given to, or to no row when it
        // becomes a new entry.
        if (occupied)
            replaced.append({own.path, face < selected.size() ? QList<int>{selected.at(face)} : QList<int>{}});
        paths.append(own.path);
        storedNames.append(own.storedName);
    }
    // Declining refuses the whole cut, unlike makeMissing, which only leaves the occupied files
    // out.
    if (!replaced.isEmpty() && !askToReplace(m_host, table, folder, replaced, cutRollTitle))
        return false;

    QString error;
    // The callback tells the host of each file as it is written.
    const bool written = RollCut::write(picture, cuts, paths, &error,
                                        [this](int, const QString &path) { m_host.pictureWritten(path); });
    if (!written) {
        m_host.notify(error);
        return false;
    }

    ChangeRowItems::Values pictures;
    // Cut i goes to selected entry i; selected entries beyond the cuts keep their pictures.
    for (qsizetype face = 0; face < selected.size() && face < storedNames.size(); ++face) {
        if (table.row(selected.at(face)).image != storedNames.at(face))
            pictures.append({selected.at(face), storedNames.at(face)});
    }
    QList<SignRow> entries;
    // New entries are numbered by their face, two digits wide: the face at index 2 is named 03幕.
    for (int face = int(selected.size()); face < cuts.count; ++face) {
        SignRow entry = SignRow::newEntry();
        entry.name = QStringLiteral("%1幕").arg(face + 1, 2, 10, QLatin1Char('0'));
        entry.image = storedNames.at(face);
        entries.append(entry);
    }
    // Behind the last selected entry, or at the section's end.
    const QList<int> entryPositions = m_document.entryPositions();
    // With nothing selected and an empty section, the new entries start at position 0.
    const int position = !selected.isEmpty() ? m_document.selection().last() + 1
        : entryPositions.isEmpty()           ? 0
                                             : entryPositions.constLast() + 1;
    // One step: the pictures given, and the new entries, selected.
    const bool both = !pictures.isEmpty() && !entries.isEmpty();
    // The macro is opened only when there are two commands, so the pictures and the new entries
    // undo together.
    if (both)
        m_document.history().beginMacro(cutRollTitle);
    if (!pictures.isEmpty())
        m_document.push(new ChangeRowItems(m_document, cutRollTitle, &SignRow::image, pictures));
    // When nothing was selected, the new entries become the selection, with the first as current;
    // otherwise the selection stays as it was.
    if (!entries.isEmpty())
        m_document.push(new InsertEntries(
            m_document, cutRollTitle, position, entries,
            selected.isEmpty() ? EntrySelection::range(position, position + int(entries.size()) - 1, position)
                               : m_document.selection()));
    if (both)
        m_document.history().endMacro();
    return true;
}
