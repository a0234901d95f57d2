#pragma once
// Reads an id-based Qt translation source (.ts) and compares it with the
// built-in string table: which ids it lacks (with their English text, so
// whoever translates sees what to write), which it has that the table does
// not, whose English changed since it was translated, and translations
// whose placeholders, menu tabs or keyboard accelerators differ from the
// English - those crash or garble output, or break a menu.

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

#include <map>
#include <span>
#include <vector>

#include "resources/StringTableData.h"

namespace packcheck {

struct STsMessage {
    QString id;
    QString source;
    QString translation;
    /// False for type="unfinished"; vanished and obsolete ones are not read.
    bool finished = true;
};

struct STsFile {
    std::vector<STsMessage> messages;
    QString error;  ///< empty when the file was read
};

inline STsFile ParseTs(const QByteArray& xml)
{
    STsFile file;
    QXmlStreamReader reader(xml);
    STsMessage message;
    bool keep = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            const auto name = reader.name();
            if (name == QLatin1String("message")) {
                message = STsMessage{reader.attributes().value(QLatin1String("id")).toString(), {}, {}, true};
                keep = true;
            } else if (name == QLatin1String("source")) {
                message.source = reader.readElementText();
            } else if (name == QLatin1String("translation")) {
                const auto type = reader.attributes().value(QLatin1String("type"));
                if (type == QLatin1String("vanished") || type == QLatin1String("obsolete")) keep = false;
                message.finished = type != QLatin1String("unfinished");
                message.translation = reader.readElementText();
            }
        } else if (reader.isEndElement() && reader.name() == QLatin1String("message")) {
            if (keep) file.messages.push_back(message);
            keep = false;
        }
    }
    if (reader.hasError())
        file.error = QStringLiteral("line %1: %2").arg(reader.lineNumber()).arg(reader.errorString());
    return file;
}

inline STsFile ReadTs(const QString& path)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) return {{}, path + QStringLiteral(": cannot be read")};
    return ParseTs(in.readAll());
}

/// The placeholders of `text` in order: printf conversions ("%d", "%0.1f",
/// "%I64d"; "%%" is a plain percent sign) and Qt's numbered ones ("%1",
/// "%L2").
inline QStringList Placeholders(const QString& text)
{
    static const QRegularExpression printf(
        QStringLiteral(R"(\G%[-+ #0]*(\d+|\*)?(\.(\d+|\*))?(hh|h|ll|l|L|z|j|t|I64|I32)?[diouxXeEfFgGaAcspn])"));
    static const QRegularExpression numbered(QStringLiteral(R"(\G%L?\d{1,2})"));
    QStringList found;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'%') continue;
        if (i + 1 < text.size() && text[i + 1] == u'%') {
            ++i;
            continue;
        }
        QRegularExpressionMatch match = printf.match(text, i);
        if (!match.hasMatch()) match = numbered.match(text, i);
        if (!match.hasMatch()) continue;
        found << match.captured();
        i += match.capturedLength() - 1;
    }
    return found;
}

/// Qt's numbered placeholders may change places in a translation (that is
/// what the numbers are for); printf's must keep their order and form.
inline bool SamePlaceholders(const QString& english, const QString& translation)
{
    static const QRegularExpression numbered(QStringLiteral(R"(^%L?\d{1,2}$)"));
    QStringList a = Placeholders(english);
    QStringList b = Placeholders(translation);
    auto sortNumbered = [](QStringList& list) {
        QStringList qt;
        QStringList rest;
        for (const QString& p : list) (numbered.match(p).hasMatch() ? qt : rest) << p;
        qt.sort();
        list = rest + qt;
    };
    sortNumbered(a);
    sortNumbered(b);
    return a == b;
}

/// The number of keyboard accelerators ("&x"; "&&" is a plain ampersand,
/// "& " no accelerator).
inline int Accelerators(const QString& text)
{
    int count = 0;
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&') continue;
        if (text[i + 1] == u'&') {
            ++i;
            continue;
        }
        if (!text[i + 1].isSpace()) ++count;
    }
    return count;
}

struct SPackReport {
    QStringList missing;       ///< "id: English"
    QStringList unknown;       ///< ids the table does not have
    QStringList changed;       ///< ids whose English changed since translated
    QStringList placeholders;  ///< ids whose placeholders differ
    QStringList form;          ///< ids whose tabs or accelerators differ
    QStringList duplicates;
    /// The messages the pack lacks, ready to paste into it and translate.
    QString toAdd;

    bool Clean() const
    {
        return missing.isEmpty() && unknown.isEmpty() && changed.isEmpty() && placeholders.isEmpty() &&
               form.isEmpty() && duplicates.isEmpty();
    }
};

inline QString Quoted(QString text)
{
    text.replace(u'\\', QStringLiteral("\\\\")).replace(u'\n', QStringLiteral("\\n"));
    text.replace(u'\r', QStringLiteral("\\r")).replace(u'\t', QStringLiteral("\\t"));
    return u'"' + text + u'"';
}

/// An id-based message with its English and no translation yet.
inline QString MessageXml(int id, const QString& english)
{
    QString source = english.toHtmlEscaped();
    source.replace(u'\r', QStringLiteral("&#xd;"));
    return QStringLiteral("    <message id=\"%1\">\n        <source>%2</source>\n"
                          "        <translation type=\"unfinished\"></translation>\n    </message>\n")
        .arg(id)
        .arg(source);
}

inline SPackReport CheckPack(const std::vector<STsMessage>& messages, std::span<const Strings::detail::Entry> table)
{
    std::map<int, const STsMessage*> byId;
    SPackReport report;
    QSet<QString> seen;
    for (const STsMessage& m : messages) {
        if (seen.contains(m.id)) report.duplicates << m.id;
        seen.insert(m.id);
        if (m.id.startsWith(QLatin1String("VersionInfo."))) continue;
        bool number = false;
        const int id = m.id.toInt(&number);
        if (!number || id <= 0) {
            report.unknown << m.id;
            continue;
        }
        byId[id] = &m;
    }
    std::map<int, QString> english;
    for (const auto& entry : table)
        english[entry.id] = QString::fromUtf16(entry.text.data(), static_cast<qsizetype>(entry.text.size()));

    for (const auto& [id, text] : english) {
        const auto it = byId.find(id);
        const QString head = QString::number(id) + QStringLiteral(": ") + Quoted(text);
        if (it == byId.end() || it->second->translation.isEmpty()) {
            report.missing << head;
            if (it == byId.end()) report.toAdd += MessageXml(id, text);
            continue;
        }
        const STsMessage& m = *it->second;
        if (!m.finished) report.missing << head + QStringLiteral(" (unfinished)");
        if (m.source != text) report.changed << head + QStringLiteral(" was ") + Quoted(m.source);
        if (!SamePlaceholders(text, m.translation))
            report.placeholders << head + QStringLiteral(" -> ") + Quoted(m.translation);
        if (text.count(u'\t') != m.translation.count(u'\t') || Accelerators(text) != Accelerators(m.translation))
            report.form << head + QStringLiteral(" -> ") + Quoted(m.translation);
    }
    for (const auto& [id, m] : byId)
        if (!english.contains(id)) report.unknown << m->id + QStringLiteral(": ") + Quoted(m->source);
    return report;
}

inline QString Describe(const SPackReport& report)
{
    QString text;
    auto section = [&](const char* title, const QStringList& lines) {
        if (lines.isEmpty()) return;
        text += QString::fromUtf8(title) + QStringLiteral(" (%1):\n").arg(lines.size());
        for (const QString& line : lines) text += QStringLiteral("  ") + line + u'\n';
    };
    section("Missing ids, with the English to translate", report.missing);
    section("Ids the string table does not have", report.unknown);
    section("English changed since translated", report.changed);
    section("Placeholders differ from the English", report.placeholders);
    section("Tabs or accelerators differ from the English", report.form);
    section("Ids given more than once", report.duplicates);
    if (!report.toAdd.isEmpty()) text += QStringLiteral("To add to the pack and translate:\n") + report.toAdd;
    return text;
}

}  // namespace packcheck
