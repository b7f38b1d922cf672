#include "editor/faceclipboard.h"

#include "host/picturepath.h"
#include "signdata/cp932.h"
#include "signdata/direction.h"
#include "signdata/facename.h"
#include "signdata/madtfile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QRegularExpression>

namespace {

// A picture named in text, as the table stores it: "\file" or "\sub\file".
QString pictureItem(const QString &text, QString *problem)
{
    QString item = Cp932::windowsForm(text);
    item.replace(u'/', u'\\');
    if (!item.startsWith(u'\\'))
        item.prepend(u'\\');
    if (!PicturePath::staysInside(item)) {
        *problem = QStringLiteral("画像「%1」はデータフォルダの中のファイルを指していません").arg(text);
        return {};
    }
    if (const QString reason = MadtFile::itemProblem(item); !reason.isEmpty()) {
        *problem = QStringLiteral("画像の名前に") + reason;
        return {};
    }
    return item;
}

// A direction written as its label (上り) or its code (up).
QString directionCode(const QString &text, QString *problem)
{
    const QString given = text.trimmed();
    if (given.isEmpty())
        return QStringLiteral("n");
    if (Direction::codes().contains(given))
        return given;
    const qsizetype index = Direction::labels().indexOf(given);
    if (index >= 0)
        return Direction::codes().at(index);
    *problem = QStringLiteral("方向「%1」はありません（%2のどれかです）")
                   .arg(given, Direction::labels().join(QStringLiteral("、")));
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

FaceClipboard::Pasted fromText(const QString &text)
{
    FaceClipboard::Pasted pasted;
    static const QRegularExpression lineEnd(QStringLiteral("\\r\\n|\\r|\\n"));
    qsizetype number = 0;
    for (const QString &line : text.split(lineEnd)) {
        ++number;
        // A spreadsheet's empty row comes as its tabs alone.
        if (line.trimmed().isEmpty())
            continue;
        const QStringList fields = line.split(u'\t');
        QString problem;
        SignRow face = SignRow::newEntry();
        face.name = faceName(fields.at(0), &problem);
        if (problem.isEmpty() && fields.size() > 1 && !fields.at(1).trimmed().isEmpty())
            face.image = pictureItem(fields.at(1).trimmed(), &problem);
        if (problem.isEmpty() && fields.size() > 2)
            face.direction = directionCode(fields.at(2), &problem);
        if (!problem.isEmpty()) {
            pasted.refused.append(refusal(number, problem));
            continue;
        }
        pasted.faces.append(face);
    }
    return pasted;
}

std::optional<FaceClipboard::Pasted> fromOwnForm(const QByteArray &bytes)
{
    const QJsonObject root = QJsonDocument::fromJson(bytes).object();
    if (!root.value(QStringLiteral("faces")).isArray())
        return std::nullopt;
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

std::optional<FaceClipboard::Pasted> FaceClipboard::decode(const QMimeData *data)
{
    if (!data)
        return std::nullopt;
    if (data->hasFormat(QString::fromLatin1(mimeType))) {
        if (std::optional<Pasted> pasted = fromOwnForm(data->data(QString::fromLatin1(mimeType))))
            return pasted;
    }
    if (!data->hasText())
        return std::nullopt;
    Pasted pasted = fromText(data->text());
    if (pasted.faces.isEmpty() && pasted.refused.isEmpty())
        return std::nullopt;
    return pasted;
}

bool FaceClipboard::canDecode(const QMimeData *data)
{
    return data
        && (data->hasFormat(QString::fromLatin1(mimeType)) || (data->hasText() && !data->text().trimmed().isEmpty()));
}
