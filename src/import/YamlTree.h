#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

// A YAML document as a tree, read with libyaml (the parser RedNotebook itself loads its files
// with). Only what a diary's data needs: mappings in their written order, sequences and
// scalars as text; anchors and aliases are refused.
struct YamlNode
{
    enum class Kind
    {
        Scalar,
        Mapping,
        Sequence,
    };
    Kind kind = Kind::Scalar;
    QString scalar;
    bool plain = false; // a scalar written without quotes, as null is
    QList<std::pair<YamlNode, YamlNode>> mapping;
    QList<YamlNode> sequence;
    int line = 0;   // from 1
    int column = 0; // from 1, in characters

    // An empty document, or a plain scalar that YAML reads as null ("", "~", "null").
    bool isNull() const;
};

struct YamlError
{
    int line = 0;
    int column = 0;
    QString reason; // in Japanese, with libyaml's own words where it gave any
};

// The one document in `text` (no document gives a null scalar), or nullopt with `error` set.
std::optional<YamlNode> ParseYaml(const QByteArray& text, YamlError* error);
