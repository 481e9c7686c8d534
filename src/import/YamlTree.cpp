/*
 * Builds a YamlNode tree from libyaml's event stream. A scalar event makes a leaf, a start event
 * pushes an empty collection onto `open`, and an end event pops it. Each finished node is attached
 * to the collection below it, or becomes the document when none is open. Event and the
 * ParserDelete deleter free libyaml's objects on every early return. More than one document,
 * aliases and nesting beyond MaxDepth are refused with a YamlError. libyaml's marks count from 0;
 * each one is turned into a line and column counted from 1.
 */
#include "import/YamlTree.h"

#include <memory>
#include <yaml.h>

namespace {

// Deeper than any diary's data; it keeps a crafted file from exhausting the stack when the
// tree is freed.
constexpr int MaxDepth = 64;

struct ParserDelete
{
    // The parser struct is allocated with `new` in ParseYaml, so libyaml's own cleanup must be
    // followed by `delete`.
    void operator()(yaml_parser_t* parser) const
    {
        yaml_parser_delete(parser);
        delete parser;
    }
};

class Event
{
public:
    Event() = default;
    ~Event()
    {
        // Only an event that libyaml filled has anything to free; after a failed parse the event
        // is left untouched.
        if (m_filled)
            yaml_event_delete(&m_event);
    }
    // A copy would free the same event twice.
    Q_DISABLE_COPY_MOVE(Event)

    bool parse(yaml_parser_t* parser)
    {
        m_filled = yaml_parser_parse(parser, &m_event) != 0;
        return m_filled;
    }
    const yaml_event_t& get() const { return m_event; }

private:
    yaml_event_t m_event{};
    bool m_filled = false;
};

YamlNode nodeAt(const yaml_mark_t& mark, YamlNode::Kind kind)
{
    YamlNode node;
    node.kind = kind;
    node.line = int(mark.line) + 1;
    node.column = int(mark.column) + 1;
    return node;
}

YamlError errorAt(const yaml_mark_t& mark, const QString& reason)
{
    return YamlError{int(mark.line) + 1, int(mark.column) + 1, reason};
}

// Adds a finished node to the collection that holds it: a sequence, or a mapping as its key
// or as the value of the key added last.
void addTo(YamlNode& parent, bool& awaitingValue, YamlNode node)
{
    // A mapping alternates between key and value through `awaitingValue`. For `{a: 1}`, "a" is
    // appended as a key with a placeholder value and the flag is set; "1" then replaces the
    // placeholder and clears the flag.
    if (parent.kind == YamlNode::Kind::Sequence) {
        parent.sequence.append(std::move(node));
    } else if (!awaitingValue) {
        parent.mapping.append({std::move(node), YamlNode()});
        awaitingValue = true;
    } else {
        parent.mapping.last().second = std::move(node);
        awaitingValue = false;
    }
}

} // namespace

bool YamlNode::isNull() const
{
    // Only plain scalars can be null: a quoted "null" or "" stays text.
    return kind == Kind::Scalar && plain &&
           (scalar.isEmpty() || scalar == QStringLiteral("~") ||
            scalar.compare(QStringLiteral("null"), Qt::CaseInsensitive) == 0);
}

std::optional<YamlNode> ParseYaml(const QByteArray& text, YamlError* error)
{
    const std::unique_ptr<yaml_parser_t, ParserDelete> parser(new yaml_parser_t{});
    if (!yaml_parser_initialize(parser.get())) {
        *error = YamlError{0, 0, QStringLiteral("YAML を読む準備ができません")};
        return std::nullopt;
    }
    // UTF-8, or UTF-16 after its byte-order mark: libyaml tells them apart as YAML says.
    yaml_parser_set_input_string(parser.get(),
                                 reinterpret_cast<const unsigned char*>(text.constData()),
                                 size_t(text.size()));

    // The open collections, innermost last, each with whether its next node is a value.
    QList<std::pair<YamlNode, bool>> open;
    std::optional<YamlNode> document;
    int documents = 0;
    for (;;) {
        // A new Event each turn, so each event is freed at the end of its own iteration.
        Event event;
        if (!event.parse(parser.get())) {
            *error = errorAt(parser->problem_mark,
                             QStringLiteral("YAML として読めません（%1）")
                                 .arg(QString::fromUtf8(parser->problem ? parser->problem : "")));
            return std::nullopt;
        }
        const yaml_event_t& e = event.get();
        std::optional<YamlNode> finished;
        switch (e.type) {
        case YAML_STREAM_END_EVENT:
            // An empty stream gives a default node: a plain, empty scalar, which isNull reads as
            // null.
            if (!document) {
                document.emplace();
                document->plain = true; // no document: null
            }
            return document;
        case YAML_DOCUMENT_START_EVENT:
            // The second document start is refused, so `document` can only ever hold the first
            // document's root.
            if (++documents > 1) {
                *error = errorAt(e.start_mark, QStringLiteral("YAML の文書が二つ以上あります"));
                return std::nullopt;
            }
            break;
        case YAML_ALIAS_EVENT:
            *error = errorAt(e.start_mark, QStringLiteral("YAML の別名（*）には対応していません"));
            return std::nullopt;
        case YAML_SCALAR_EVENT: {
            YamlNode node = nodeAt(e.start_mark, YamlNode::Kind::Scalar);
            node.scalar = QString::fromUtf8(reinterpret_cast<const char*>(e.data.scalar.value),
                                            qsizetype(e.data.scalar.length));
            node.plain = e.data.scalar.style == YAML_PLAIN_SCALAR_STYLE;
            finished = std::move(node);
            break;
        }
        case YAML_SEQUENCE_START_EVENT:
        case YAML_MAPPING_START_EVENT:
            // `open.size()` is the current depth. It is checked before pushing, so at most
            // MaxDepth collections are ever open.
            if (open.size() >= MaxDepth) {
                *error = errorAt(e.start_mark, QStringLiteral("YAML の入れ子が深すぎます"));
                return std::nullopt;
            }
            open.append({nodeAt(e.start_mark, e.type == YAML_MAPPING_START_EVENT
                                                  ? YamlNode::Kind::Mapping
                                                  : YamlNode::Kind::Sequence),
                         false});
            break;
        case YAML_SEQUENCE_END_EVENT:
        case YAML_MAPPING_END_EVENT:
            // The innermost open collection is complete: it leaves the stack and is then attached
            // like a scalar.
            finished = std::move(open.last().first);
            open.removeLast();
            break;
        // Stream start, document end and the remaining events carry nothing the tree keeps.
        default:
            break;
        }
        if (!finished)
            continue;
        // With no collection open, the finished node is the document's root.
        if (open.isEmpty())
            document = std::move(*finished);
        else
            addTo(open.last().first, open.last().second, std::move(*finished));
    }
}
