#include "editor/faceclipboard.h"

#include "host/picturepath.h"
#include "signdata/cp932.h"
#include "signdata/direction.h"
#include "signdata/facename.h"
#include "signdata/madtfile.h"
#include "signdata/picturename.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QStringView>

#include <algorithm>

namespace {

// Why a field of a line cannot be taken: blanks at its ends would be lost
// in the file, and are never dropped unseen.
QString blankEnds(const QString &field, const QString &what)
{
    return MadtFile::hasBlankEnds(field) ? QStringLiteral("%1の最初と最後に空白や制御文字は使えません").arg(what)
                                         : QString();
}

// A picture named in text, as the table stores it: "\file" or
// "\sub\file". A leading "/" (or "~", the home folder) makes it a path of
// this system, named by its place in the data folder; otherwise "/"
// separates folders as "\" does.
QString pictureItem(const QString &text, const QString &dataFolder, QString *problem)
{
    *problem = blankEnds(text, QStringLiteral("画像"));
    if (!problem->isEmpty())
        return {};
    QString path = text;
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
        path.replace(0, 1, QDir::homePath());
    if (path.startsWith(u'/')) {
        if (std::optional<QString> inside = PicturePath::nameInside(path, dataFolder, problem))
            return *inside;
        if (problem->isEmpty())
            *problem = PictureName::leadsOutside(text);
        return {};
    }
    QString item = Cp932::windowsForm(text);
    item.replace(u'/', u'\\');
    if (!item.startsWith(u'\\'))
        item.prepend(u'\\');
    *problem = PictureName::problem(item, text);
    return problem->isEmpty() ? PictureName::plainForm(item) : QString();
}

// A direction written as its label (上り) or its code (up, in any case).
QString directionCode(const QString &text, QString *problem)
{
    *problem = blankEnds(text, QStringLiteral("方向"));
    if (!problem->isEmpty())
        return {};
    if (text.isEmpty())
        return QStringLiteral("n");
    for (const QString &code : Direction::codes()) {
        if (text.compare(code, Qt::CaseInsensitive) == 0)
            return code;
    }
    const qsizetype index = Direction::labels().indexOf(text);
    if (index >= 0)
        return Direction::codes().at(index);
    *problem = QStringLiteral("方向「%1」はありません（%2のどれかです）")
                   .arg(text, Direction::labels().join(QStringLiteral("、")));
    return {};
}

// A face's name, as 決定 would store it.
QString faceName(const QString &text, QString *problem)
{
    const QString name = Cp932::windowsForm(text);
    *problem = FaceName::problem(name);
    return problem->isEmpty() ? name : QString();
}

QString refusal(qsizetype line, const QString &reason)
{
    return QStringLiteral("%1行目：%2").arg(line).arg(reason);
}

// A face a line: its name, picture and direction, divided by tabs.
constexpr qsizetype fieldsTaken = 3;

// Runs take(number, line) for each line of text that holds a face: more
// than blanks and tabs (a spreadsheet's empty row comes as its tabs alone).
// Lines are numbered from 1 among all lines, and end at CR LF, LF or CR.
template<typename Take>
void forEachFaceLine(QStringView text, Take take)
{
    qsizetype number = 0;
    for (qsizetype start = 0; start <= text.size();) {
        qsizetype end = start;
        while (end < text.size() && text[end] != u'\n' && text[end] != u'\r')
            ++end;
        ++number;
        const QStringView line = text.sliced(start, end - start);
        if (!line.trimmed().isEmpty())
            take(number, line);
        if (end + 1 < text.size() && text[end] == u'\r' && text[end + 1] == u'\n')
            ++end;
        start = end + 1;
    }
}

FaceClipboard::Pasted fromText(const QString &text, const QString &dataFolder)
{
    FaceClipboard::Pasted pasted;
    forEachFaceLine(text, [&](qsizetype number, QStringView line) {
        const QList<QStringView> fields = line.split(u'\t');
        QString problem;
        SignRow face = SignRow::newEntry();
        face.name = faceName(fields.at(0).toString(), &problem);
        if (problem.isEmpty() && fields.size() > 1 && !fields.at(1).isEmpty())
            face.image = pictureItem(fields.at(1).toString(), dataFolder, &problem);
        if (problem.isEmpty() && fields.size() > 2)
            face.direction = directionCode(fields.at(2).toString(), &problem);
        if (!problem.isEmpty()) {
            pasted.refused.append(refusal(number, problem));
            return;
        }
        pasted.faces.append(face);
        if (std::any_of(fields.begin() + qMin(fieldsTaken, fields.size()), fields.end(),
                        [](QStringView field) { return !field.isEmpty(); }))
            pasted.leftOut.append(refusal(number, QStringLiteral("4つめからの項目は使いませんでした")));
    });
    return pasted;
}

// The editor's own form: the data folder and the faces. Nothing when the
// clipboard does not hold it.
std::optional<QJsonObject> ownForm(const QMimeData *data)
{
    if (!data->hasFormat(QString::fromLatin1(FaceClipboard::mimeType)))
        return std::nullopt;
    QJsonObject root = QJsonDocument::fromJson(data->data(QString::fromLatin1(FaceClipboard::mimeType))).object();
    if (!root.value(QStringLiteral("faces")).isArray())
        return std::nullopt;
    return root;
}

FaceClipboard::Pasted fromOwnForm(const QJsonObject &root)
{
    FaceClipboard::Pasted pasted;
    pasted.ownForm = true;
    pasted.dataFolder = root.value(QStringLiteral("folder")).toString();
    qsizetype number = 0;
    for (const QJsonValue &value : root.value(QStringLiteral("faces")).toArray()) {
        ++number;
        const QJsonObject object = value.toObject();
        SignRow face;
        face.name = object.value(QStringLiteral("name")).toString();
        face.image = object.value(QStringLiteral("picture")).toString();
        face.direction = object.value(QStringLiteral("direction")).toString();
        face.conversion = object.value(QStringLiteral("conversion")).toString();
        // Made by an editor, they are faces already; whatever the file
        // could not carry is refused all the same.
        QString problem = FaceName::problem(face.name);
        for (const QString &item : {face.image, face.direction, face.conversion}) {
            if (problem.isEmpty() && !MadtFile::itemProblem(item).isEmpty())
                problem = MadtFile::itemProblem(item);
        }
        if (!problem.isEmpty()) {
            pasted.refused.append(refusal(number, problem));
            continue;
        }
        pasted.faces.append(face);
    }
    return pasted;
}

} // namespace

QString FaceClipboard::plainText(const QList<SignRow> &faces)
{
    QString text;
    for (const SignRow &face : faces)
        text += face.name + u'\t' + face.image + u'\t' + Direction::label(face.direction) + u'\n';
    return text;
}

QMimeData *FaceClipboard::encode(const QList<SignRow> &faces, const QString &dataFolder)
{
    QJsonArray list;
    for (const SignRow &face : faces) {
        list.append(QJsonObject{{QStringLiteral("name"), face.name},
                                {QStringLiteral("picture"), face.image},
                                {QStringLiteral("direction"), face.direction},
                                {QStringLiteral("conversion"), face.conversion}});
    }
    const QJsonObject root{{QStringLiteral("folder"), dataFolder}, {QStringLiteral("faces"), list}};
    auto *data = new QMimeData;
    data->setData(QString::fromLatin1(mimeType), QJsonDocument(root).toJson(QJsonDocument::Compact));
    data->setText(plainText(faces));
    return data;
}

std::optional<FaceClipboard::Pasted> FaceClipboard::decode(const QMimeData *data, const QString &dataFolder)
{
    if (!data)
        return std::nullopt;
    if (const std::optional<QJsonObject> root = ownForm(data))
        return fromOwnForm(*root);
    if (!data->hasText())
        return std::nullopt;
    Pasted pasted = fromText(data->text(), dataFolder);
    if (pasted.faces.isEmpty() && pasted.refused.isEmpty())
        return std::nullopt;
    return pasted;
}

qsizetype FaceClipboard::count(const QMimeData *data)
{
    if (!data)
        return 0;
    if (const std::optional<QJsonObject> root = ownForm(data))
        return root->value(QStringLiteral("faces")).toArray().size();
    qsizetype lines = 0;
    if (data->hasText())
        forEachFaceLine(data->text(), [&lines](qsizetype, QStringView) { ++lines; });
    return lines;
}

bool FaceClipboard::canDecode(const QMimeData *data)
{
    return data
        && (data->hasFormat(QString::fromLatin1(mimeType)) || (data->hasText() && !data->text().trimmed().isEmpty()));
}
