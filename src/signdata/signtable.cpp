#include "signtable.h"

namespace {

const QString markerText = QStringLiteral("設定不可");
const QString newImage = QStringLiteral("\\shiro.BMP");
const QString newName = QStringLiteral("00空白");
const QString newCode = QStringLiteral("n");

} // namespace

SignTable SignTable::fromNames(const QStringList &header, const QStringList &names)
{
    SignTable table;
    table.m_LOlist00 = header;
    for (const QString &name : names)
        table.appendRow(newImage, name, newCode, newCode);
    return table;
}

SignTable SignTable::startupTable()
{
    return fromNames({"ma2", "0", "0", "0", "1", "0", "0", "0", "39", "141", "39", "0"},
                     {newName, markerText, newName, markerText, markerText});
}

SignTable SignTable::singleTemplate()
{
    const QString end = QStringLiteral("99") + markerText;
    return fromNames({"ma2", "0", "0", "0", "0", "0", "0", "0", "39", "141", "39", "n"},
                     {newName, end, end});
}

SignTable SignTable::splitTemplate()
{
    const QString end = QStringLiteral("99") + markerText;
    return fromNames({"ma2", "0", "0", "0", "1", "0", "0", "0", "39", "141", "39", "n"},
                     {newName, end, newName, end, end});
}

QString SignTable::header(int index) const
{
    return index >= 0 && index < m_LOlist00.size() ? m_LOlist00.at(index) : QString();
}

void SignTable::setHeader(int index, const QString &value)
{
    if (index < 0)
        return;
    while (m_LOlist00.size() <= index)
        m_LOlist00.append(QString());
    m_LOlist00[index] = value;
}

QStringList &SignTable::column(Column c)
{
    switch (c) {
    case Image: return m_LOlist01;
    case Name: return m_LOlist02;
    case Direction: return m_LOlist03;
    case Conversion: break;
    }
    return m_LOlist04;
}

const QStringList &SignTable::column(Column c) const
{
    return const_cast<SignTable *>(this)->column(c);
}

QString SignTable::item(Column c, int row) const
{
    const QStringList &list = column(c);
    return row >= 0 && row < list.size() ? list.at(row) : QString();
}

void SignTable::setItem(Column c, int row, const QString &value)
{
    QStringList &list = column(c);
    if (row >= 0 && row < list.size())
        list[row] = value;
}

void SignTable::insertRow(int row, const QString &image, const QString &name,
                          const QString &direction, const QString &conversion)
{
    row = qBound(0, row, rowCount());
    m_LOlist01.insert(row, image);
    m_LOlist02.insert(row, name);
    m_LOlist03.insert(row, direction);
    m_LOlist04.insert(row, conversion);
}

void SignTable::insertNewRow(int row)
{
    insertRow(row, newImage, newName, newCode, newCode);
}

void SignTable::removeRow(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    m_LOlist01.removeAt(row);
    m_LOlist02.removeAt(row);
    m_LOlist03.removeAt(row);
    m_LOlist04.removeAt(row);
}

void SignTable::appendRow(QString image, QString name, QString direction, QString conversion)
{
    m_LOlist01.append(std::move(image));
    m_LOlist02.append(std::move(name));
    m_LOlist03.append(std::move(direction));
    m_LOlist04.append(std::move(conversion));
}

void SignTable::clearRows()
{
    m_LOlist01.clear();
    m_LOlist02.clear();
    m_LOlist03.clear();
    m_LOlist04.clear();
}

void SignTable::reserveRows(int rows)
{
    m_LOlist01.reserve(rows);
    m_LOlist02.reserve(rows);
    m_LOlist03.reserve(rows);
    m_LOlist04.reserve(rows);
}

bool SignTable::isMarkerName(const QString &name)
{
    if (name == markerText)
        return true;
    // Skip the two leading characters by code point, not by UTF-16 unit.
    const QList<uint> codePoints = name.toUcs4();
    if (codePoints.size() <= 2)
        return false;
    const QList<uint> rest = codePoints.mid(2, 20);
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(rest.constData()), rest.size())
        == markerText;
}

qint64 SignTable::number(const QString &text)
{
    int i = 0;
    const int n = int(text.size());
    while (i < n && (text.at(i) == u' ' || text.at(i) == u'\t'))
        ++i;
    bool negative = false;
    if (i < n && (text.at(i) == u'-' || text.at(i) == u'+')) {
        negative = text.at(i) == u'-';
        ++i;
    }
    qint64 value = 0;
    for (; i < n && text.at(i) >= u'0' && text.at(i) <= u'9'; ++i)
        value = qMin(value * 10 + (text.at(i).unicode() - u'0'), NumberLimit);
    return negative ? -value : value;
}

bool SignTable::operator==(const SignTable &other) const
{
    return m_LOlist00 == other.m_LOlist00 && m_LOlist01 == other.m_LOlist01
        && m_LOlist02 == other.m_LOlist02 && m_LOlist03 == other.m_LOlist03
        && m_LOlist04 == other.m_LOlist04;
}
