/*
 * Finds and replaces text in the entry names of the section on view, leaving a name's
 * two-character number alone unless the search includes it. The static matches and replaced do the
 * string work, on the Windows-character form of both the search text and the replacement.
 * matchingEntries filters the document's entry positions through matches, and finding, selecting
 * and replacing all start from that list. A replacement goes through outcome, which checks each
 * new name with FaceName::problem; replaceIn then pushes one edit for the names that pass and
 * gives one notice for those refused.
 */
#include "editor/namereplace.h"

#include "editor/document.h"
#include "host/host.h"
#include "signdata/cp932.h"
#include "signdata/facename.h"

namespace {

// How many leading characters of a name are its number.
constexpr int numberLength = 2;

int searchedFrom(const QString &name, const NameReplace::Search &search)
{
    // A one-character name gives 1, not 2, so the part searched never starts past the name's end.
    return search.includeNumber ? 0 : int(std::min<qsizetype>(numberLength, name.size()));
}

// Names are stored in Windows's characters; what the user types is looked
// for in the same form, so that 〜 typed finds the ～ stored.
QString storedForm(const QString &text)
{
    return Cp932::windowsForm(text);
}

} // namespace

NameReplace::NameReplace(Document &document, Host &host) : m_document(document), m_host(host) { }

bool NameReplace::matches(const QString &name, const Search &search)
{
    const QString text = storedForm(search.text);
    // An empty search text matches nothing; without this check indexOf would find the empty string
    // in every name.
    return !text.isEmpty() && name.indexOf(text, searchedFrom(name, search)) >= 0;
}

QString NameReplace::replaced(const QString &name, const Search &search, const QString &replacement)
{
    const QString text = storedForm(search.text);
    if (text.isEmpty())
        return name;
    const int from = searchedFrom(name, search);
    // Only the part after the number is replaced: "03東京" with 東京→大阪 becomes "03大阪", but with
    // includeNumber a search for 0→1 turns it into "13東京".
    return name.left(from) + name.mid(from).replace(text, storedForm(replacement));
}

QList<int> NameReplace::matchingEntries(const Search &search) const
{
    QList<int> positions = m_document.entryPositions();
    positions.removeIf([this, &search](int position) {
        // Positions are places in the view; rowOf turns each one into its table row to read the
        // name.
        return !matches(m_document.table().row(m_document.rowOf(position)).name, search);
    });
    return positions;
}

int NameReplace::nextMatch(const Search &search) const
{
    const QList<int> positions = matchingEntries(search);
    if (positions.isEmpty())
        return -1;
    const int current = m_document.selection().current;
    for (const int position : positions) {
        // Wraps round: with matches at 2, 5 and 9 and the keys on 9, no position is greater, so 2
        // is returned.
        if (position > current)
            return position;
    }
    return positions.constFirst();
}

NameReplace::Outcome NameReplace::outcome(const QList<int> &positions, const Search &search,
                                          const QString &replacement) const
{
    Outcome outcome;
    for (const int position : positions) {
        // Selected positions that are not entries are passed over.
        if (!m_document.isEntry(position))
            continue;
        const int row = m_document.rowOf(position);
        const QString &name = m_document.table().row(row).name;
        const QString name2 = replaced(name, search, replacement);
        // A name the text leaves unchanged gives neither an edit nor a refusal.
        if (name2 == name)
            continue;
        const QString problem = FaceName::problem(name2);
        if (problem.isEmpty())
            outcome.names.append({row, name2});
        else
            outcome.refused.append(QStringLiteral("「%1」→「%2」：%3").arg(name, name2, problem));
    }
    return outcome;
}

bool NameReplace::findNext(const Search &search)
{
    const int position = nextMatch(search);
    if (position < 0)
        return false;
    m_document.select(EntrySelection::one(position));
    return true;
}

int NameReplace::selectAll(const Search &search)
{
    const QList<int> positions = matchingEntries(search);
    if (positions.isEmpty())
        return 0;
    // The keys stay on their entry if it matches, else they move to the first match.
    const int current
        = positions.contains(m_document.selection().current) ? m_document.selection().current : positions.constFirst();
    m_document.select(EntrySelection::of(positions, current));
    return int(positions.size());
}

int NameReplace::replaceSelected(const Search &search, const QString &replacement)
{
    return replaceIn(m_document.selection().positions, search, replacement);
}

int NameReplace::replaceAll(const Search &search, const QString &replacement)
{
    return replaceIn(matchingEntries(search), search, replacement);
}

int NameReplace::replaceIn(const QList<int> &positions, const Search &search, const QString &replacement)
{
    const Outcome result = outcome(positions, search, replacement);
    // One step for all the names that can be stored; the selection comes
    // back with it on undo.
    if (!result.names.isEmpty())
        m_document.push(new ChangeRowItems(m_document, QStringLiteral("置換"), &SignRow::name, result.names));
    if (!result.refused.isEmpty()) {
        m_host.notify(QStringLiteral("次の名前は置換できないので、そのままにしました。\n")
                      + result.refused.join(u'\n'));
    }
    return int(result.names.size());
}
