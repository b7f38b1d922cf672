#include "editor/entrycommands.h"

#include "editor/document.h"
#include "editor/editcommands.h"
#include "editor/faceclipboard.h"
#include "host/host.h"
#include "host/picturepath.h"
#include "host/pictureplacement.h"
#include "signdata/cp932.h"
#include "signdata/direction.h"
#include "signdata/facename.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeData>

#include <algorithm>

EntryCommands::EntryCommands(Document &document, Host &host) : m_document(document), m_host(host) { }

QList<int> EntryCommands::selectedEntries() const
{
    QList<int> positions;
    for (const int position : m_document.selection().positions) {
        if (m_document.isEntry(position))
            positions.append(position);
    }
    return positions;
}

bool EntryCommands::canAddBehindSelection() const
{
    return !selectedEntries().isEmpty();
}

bool EntryCommands::checkRoom(int wanted)
{
    if (wanted <= m_document.table().roomForRows())
        return true;
    m_host.notify(
        QStringLiteral("データファイルに保存できるのは%1行までです。これ以上追加できません").arg(SignTable::MaxRows));
    return false;
}

bool EntryCommands::countCanChange()
{
    const SignTable &table = m_document.table();
    const Section section = m_document.section();
    if (table.isCountExact(section))
        return true;
    // Written back as another number, the count would no longer match the
    // rows; it stays as the file has it.
    m_host.notify(QStringLiteral("%1の最後の番号「%2」が大きすぎて、幕の数に合わせて変えられません。"
                                 "%1の幕は追加も削除もできません")
                      .arg(sectionWord(table.effectiveSection(section)), table.header(table.countItem(section))));
    return false;
}

bool EntryCommands::add()
{
    const QList<int> positions = selectedEntries();
    if (positions.isEmpty() || !countCanChange() || !checkRoom(1))
        return false;
    // The new entry is selected, so that what is typed next names it.
    const int position = positions.constLast() + 1;
    return m_document.push(new InsertEntries(m_document, QStringLiteral("データ追加"), position, {SignRow::newEntry()},
                                             EntrySelection::one(position)));
}

bool EntryCommands::canRemove() const
{
    return m_document.table().canRemoveEntries(m_document.section(), selectedEntries());
}

void EntryCommands::remove()
{
    const QList<int> positions = selectedEntries();
    if (!canRemove() || !countCanChange())
        return;
    QString question;
    if (positions.size() == 1) {
        const int row = m_document.rowOf(positions.constFirst());
        question = QString::number(row) + QStringLiteral("行目「") + m_document.table().row(row).name
            + QStringLiteral("」のデータを完全に削除します。よろしいですか？");
    } else {
        question = QStringLiteral("%1 個の幕を完全に削除します。よろしいですか？").arg(positions.size());
    }
    if (!m_host.ask(question, QStringLiteral("削除")))
        return;
    // The entry that moves up into the first one's place is selected, or
    // the end marker.
    m_document.push(
        new RemoveEntries(m_document, QStringLiteral("削除"), positions, EntrySelection::one(positions.constFirst())));
}

void EntryCommands::changeItems(const QString &text, QString SignRow::*field, const QString &value)
{
    // All the selected entries, so that the same entries are one step
    // however often their direction is chosen; none when nothing changes.
    ChangeRowItems::Values values;
    bool changes = false;
    for (const int row : m_document.selectedRows()) {
        values.append({row, value});
        changes = changes || m_document.table().row(row).*field != value;
    }
    if (changes)
        m_document.push(new ChangeRowItems(m_document, text, field, values));
}

void EntryCommands::setDirection(int index)
{
    const QStringList &codes = Direction::codes();
    if (index < 0 || index >= codes.size())
        return;
    changeItems(QStringLiteral("方向の変更"), &SignRow::direction, codes.at(index));
}

void EntryCommands::setPicture()
{
    if (selectedEntries().isEmpty())
        return;
    const QString &folder = m_document.dataFolder();
    const std::optional<Host::ChosenPicture> picture = m_host.choosePicture(folder, folder);
    if (!picture)
        return;
    // A name typed into the chooser may name no file; it is stored only
    // when the user says so.
    if (!QFileInfo::exists(picture->path)
        && !m_host.ask(
            QStringLiteral("画像「%1」はありません。このまま記録しますか？").arg(QFileInfo(picture->path).fileName()),
            QStringLiteral("画像"), Host::Preset::No))
        return;
    changeItems(QStringLiteral("画像の変更"), &SignRow::image, picture->storedName);
}

void EntryCommands::moveUp()
{
    const QList<int> positions = selectedEntries();
    if (!positions.isEmpty())
        moveTo(positions.constFirst() - 1);
}

void EntryCommands::moveDown()
{
    const QList<int> positions = selectedEntries();
    if (!positions.isEmpty())
        moveTo(positions.constFirst() + 1);
}

void EntryCommands::moveTo(int target)
{
    const QList<int> positions = selectedEntries();
    const auto [low, high] = MoveEntries::range(m_document, positions);
    if (high < low)
        return;
    // As far toward the target as they get without passing a marker.
    const int to = qBound(low, target, high);
    const int count = int(positions.size());
    const bool together = positions.constLast() - positions.constFirst() + 1 == count;
    if (together && to == positions.constFirst())
        return;
    const int current = m_document.selection().current;
    const qsizetype among = positions.indexOf(current);
    const EntrySelection after = EntrySelection::range(to, to + count - 1, among >= 0 ? int(to + among) : to);
    // Past entries just like them the table stays as it is: no edit, only
    // the highlight follows the keys or the drag.
    SignTable moved = m_document.table();
    moved.moveEntries(m_document.section(), positions, to);
    if (moved == m_document.table()) {
        m_document.select(after);
        return;
    }
    m_document.push(new MoveEntries(m_document, positions, to, after));
}

void EntryCommands::addPictures(const QStringList &paths)
{
    const QList<int> positions = selectedEntries();
    if (positions.isEmpty() || paths.isEmpty() || !countCanChange())
        return;
    QStringList sorted = paths;
    std::stable_sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) {
        return QFileInfo(a).fileName() < QFileInfo(b).fileName();
    });

    // Names first: a file whose name cannot be a face is left out before
    // anything is asked or copied.
    QStringList named;
    QStringList names;
    QStringList refused;
    for (const QString &path : std::as_const(sorted)) {
        const QFileInfo file(path);
        // Named as Commit name would store the file's name.
        const QString name = Cp932::windowsForm(file.completeBaseName());
        const QString problem = FaceName::problem(name);
        if (!problem.isEmpty()) {
            refused.append(file.fileName() + QStringLiteral("：") + problem);
            continue;
        }
        named.append(path);
        names.append(name);
    }

    const int fit = m_document.table().roomForRows();
    if (named.size() > fit) {
        m_host.notify(QStringLiteral("データファイルに保存できるのは%1行までです。あと%2件しか追加できないので、"
                                     "%3件の画像はどれも追加しませんでした")
                          .arg(SignTable::MaxRows)
                          .arg(fit)
                          .arg(named.size()));
        return;
    }

    // Copied pictures stay in the data folder whatever becomes of the edit:
    // undo takes back the entries, never files.
    const QList<std::optional<PicturePlacement::Placed>> placed
        = PicturePlacement::placeAll(m_host, named, m_document.dataFolder(), &refused);
    QList<SignRow> entries;
    for (qsizetype i = 0; i < placed.size(); ++i) {
        if (!placed.at(i))
            continue;
        SignRow entry = SignRow::newEntry();
        entry.image = placed.at(i)->storedName;
        entry.name = names.at(i);
        entries.append(entry);
    }
    // As after データ追加 before, the entries that were selected stay so.
    if (!entries.isEmpty())
        m_document.push(new InsertEntries(m_document, QStringLiteral("画像の追加"), positions.constLast() + 1, entries,
                                          m_document.selection()));
    if (!refused.isEmpty())
        m_host.notify(QStringLiteral("次のファイルは追加しませんでした。\n") + refused.join(u'\n'));
}

void EntryCommands::copy()
{
    QList<SignRow> faces;
    for (const int row : m_document.selectedRows())
        faces.append(m_document.table().row(row));
    if (!faces.isEmpty())
        m_host.putOnClipboard(FaceClipboard::encode(faces, m_document.dataFolder()));
}

void EntryCommands::cut()
{
    const QList<int> positions = selectedEntries();
    if (!canRemove() || !countCanChange())
        return;
    copy();
    m_document.push(new RemoveEntries(m_document, QStringLiteral("切り取り"), positions,
                                      EntrySelection::one(positions.constFirst())));
}

int EntryCommands::pastePosition() const
{
    const QList<int> positions = selectedEntries();
    if (!positions.isEmpty())
        return positions.constLast() + 1;
    // The end marker alone: the faces go in before it, at the section's end.
    return m_document.selection().isEmpty() ? -1 : m_document.selection().first();
}

bool EntryCommands::canPaste() const
{
    return pastePosition() >= 0 && FaceClipboard::canDecode(m_host.clipboardData());
}

void EntryCommands::paste()
{
    const int position = pastePosition();
    const QMimeData *data = m_host.clipboardData();
    if (position < 0 || !FaceClipboard::canDecode(data) || !countCanChange())
        return;
    // Told before a line is read: text of any length is refused at once.
    const qsizetype wanted = FaceClipboard::count(data);
    const int fit = m_document.table().roomForRows();
    if (wanted > fit) {
        m_host.notify(QStringLiteral("データファイルに保存できるのは%1行までです。あと%2件しか貼り付けられないので、"
                                     "%3件の幕はどれも貼り付けませんでした")
                          .arg(SignTable::MaxRows)
                          .arg(fit)
                          .arg(wanted));
        return;
    }
    std::optional<FaceClipboard::Pasted> pasted = FaceClipboard::decode(data, m_document.dataFolder());
    if (!pasted)
        return;
    QList<SignRow> &faces = pasted->faces;
    QStringList told;
    if (!pasted->refused.isEmpty())
        told.append(QStringLiteral("次の行は貼り付けませんでした。\n") + pasted->refused.join(u'\n'));
    if (!pasted->leftOut.isEmpty())
        told.append(pasted->leftOut.join(u'\n'));
    if (pasted->ownForm)
        placePictures(faces, pasted->dataFolder, &told);
    if (!faces.isEmpty()) {
        const int last = position + int(faces.size()) - 1;
        m_document.push(new InsertEntries(m_document, QStringLiteral("貼り付け"), position, faces,
                                          EntrySelection::range(position, last, position)));
    }
    if (!told.isEmpty())
        m_host.notify(told.join(QStringLiteral("\n\n")));
}

void EntryCommands::placePictures(QList<SignRow> &faces, const QString &from, QStringList *told)
{
    const QString &to = m_document.dataFolder();
    const auto folder = [](const QString &path) {
        const QFileInfo info(path);
        return info.exists() ? info.canonicalFilePath() : QDir::cleanPath(info.absoluteFilePath());
    };
    // Copied in an editor without a data folder, or pasted into one without:
    // the names stay as they are, as for pictures named in text.
    if (from.isEmpty() || to.isEmpty() || folder(from) == folder(to))
        return;
    QStringList sources; // each picture once
    QStringList sourceOf; // of each face
    for (const SignRow &face : std::as_const(faces)) {
        const QString source = PicturePath::resolve(from, face.image);
        sourceOf.append(source);
        if (!source.isEmpty() && !sources.contains(source))
            sources.append(source);
    }
    if (sources.isEmpty())
        return;
    QStringList refused;
    const QList<std::optional<PicturePlacement::Placed>> placed
        = PicturePlacement::placeAll(m_host, sources, to, &refused);
    for (qsizetype i = 0; i < faces.size(); ++i) {
        const QString &source = sourceOf.at(i);
        if (source.isEmpty())
            continue;
        const std::optional<PicturePlacement::Placed> &place = placed.at(sources.indexOf(source));
        QString problem;
        if (const std::optional<QString> inside = PicturePath::nameInside(source, to, &problem)) {
            faces[i].image = *inside;
        } else if (place && place->path != source) {
            // Copied in: named as it lies there now.
            faces[i].image = place->storedName;
        }
    }
    if (!refused.isEmpty())
        told->append(QStringLiteral("次の画像はコピーしませんでした。\n") + refused.join(u'\n'));
}

bool EntryCommands::canSelectAll() const
{
    return !m_document.entryPositions().isEmpty();
}

void EntryCommands::selectAll()
{
    const QList<int> positions = m_document.entryPositions();
    if (positions.isEmpty())
        return;
    const int current = m_document.selection().current;
    m_document.select({positions, positions.contains(current) ? current : positions.constFirst()});
}
