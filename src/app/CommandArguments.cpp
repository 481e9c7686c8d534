/*
 * Turns the command-line words into a CommandArguments value. ParseCommandArguments declares every
 * option and lets QCommandLineParser split the words. It then requires exactly one of --export,
 * --import, --encrypt or --decrypt, refuses any option that belongs to a different action, and
 * hands the action's own checks to exportArguments or importArguments. Each refusal goes through
 * invalid, which carries a Japanese message for the caller to show. CommandUsage and MoreHelpText
 * give the text shown for --help or after an error.
 */
#include "app/CommandArguments.h"

#include "common/Dates.h"

#include <QCommandLineParser>
#include <QRegularExpression>

namespace {

// "YYYY/MM/DD" naming a real day; anything else is refused rather than guessed at.
bool isDayText(const QString& text)
{
    // Anchored at both ends: "$" alone would let a final line break through.
    static const QRegularExpression shape(
        QRegularExpression::anchoredPattern(QStringLiteral("\\d{4}/\\d{2}/\\d{2}")));
    // Both tests must pass. The pattern fixes the zero-padded four-two-two digit shape, so
    // "2024/5/7" is refused. The date check then turns away well-shaped text that names no day,
    // such as 2023/02/29.
    return shape.match(text).hasMatch() && ParseDateId(text).isValid();
}

// Only error is set; every other field, kind included, stays as a default-made CommandArguments
// has it.
CommandArguments invalid(const QString& error)
{
    CommandArguments result;
    result.error = error;
    return result;
}

CommandArguments ofKind(CommandArguments::Kind kind)
{
    CommandArguments result;
    result.kind = kind;
    return result;
}

// QCommandLineParser words its complaints in English; the two besides an unknown option are
// found again here to say them in Japanese.
QString argumentProblem(const QStringList& arguments)
{
    static const QStringList valued{QStringLiteral("export"), QStringLiteral("output"),
                                    QStringLiteral("from"),   QStringLiteral("to"),
                                    QStringLiteral("data"),   QStringLiteral("import"),
                                    QStringLiteral("format")};
    // Starts at 1 to skip the program name and stops at "--", after which nothing is an option.
    // Words without a leading dash are values or positionals and are passed over. For example,
    // ["velquist", "--export"] gives "値がありません：--export", and ["velquist", "--join=1"] gives
    // "値は付けられません：--join". If neither fault is found, the general message at the end is returned.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QStringLiteral("--"))
            break;
        if (!argument.startsWith(QLatin1Char('-')))
            continue;
        const QString option = argument.section(QLatin1Char('='), 0, 0);
        QString name = option;
        // Strips any number of leading dashes, so "-export", "--export" and "---export" all match
        // the list.
        while (name.startsWith(QLatin1Char('-')))
            name.remove(0, 1);
        const bool joinedValue = argument.contains(QLatin1Char('='));
        if (valued.contains(name) && !joinedValue) {
            if (i + 1 == arguments.size())
                return QStringLiteral("値がありません：") + option;
            // Steps past the separate value, so that a value such as "--output -" is not itself
            // read as an option.
            ++i;
        } else if (!valued.contains(name) && joinedValue) {
            return QStringLiteral("値は付けられません：") + option;
        }
    }
    return QStringLiteral("引数が正しくありません。");
}

// The first of `options` that the command line sets, for telling it does not belong there.
QString firstSet(const QCommandLineParser& parser, const QList<QCommandLineOption>& options)
{
    // Checked in the order given, so the message names the earliest listed option, not the
    // earliest typed one. The empty result means none is set, which is what callers test.
    for (const QCommandLineOption& option : options) {
        if (parser.isSet(option))
            return QStringLiteral("--") + option.names().constFirst();
    }
    return QString();
}

CommandArguments exportArguments(const QCommandLineParser& parser,
                                 const QCommandLineOption& exportOption,
                                 const QCommandLineOption& output, const QCommandLineOption& from,
                                 const QCommandLineOption& to)
{
    CommandArguments result;
    result.kind = CommandArguments::Kind::Export;
    ExportRequest& request = result.request;
    // An empty optional means the name is not one ExportFormatFromName knows; the raw value is
    // echoed in the message.
    const std::optional<ExportFormat> format = ExportFormatFromName(parser.value(exportOption));
    if (!format)
        return invalid(QStringLiteral("形式は markdown、html、pdf、csv のいずれかです：") +
                       parser.value(exportOption));
    request.format = *format;
    request.output = parser.value(output);
    if (request.output.isEmpty())
        return invalid(QStringLiteral("--output で書き出すファイルを指定してください。"));
    request.from = parser.value(from);
    request.to = parser.value(to);
    for (const QString& day : {request.from, request.to}) {
        if (!day.isEmpty() && !isDayText(day))
            return invalid(QStringLiteral("日付は 年/月/日（例 2024/05/07）で指定してください：") +
                           day);
    }
    // Comparing the strings gives day order only because isDayText already fixed the zero-padded
    // shape: "2024/05/07" < "2024/11/01". The check applies only when both ends are given.
    if (!request.from.isEmpty() && !request.to.isEmpty() && request.from > request.to)
        return invalid(QStringLiteral("--from の日付が --to の日付より後です。"));
    return result;
}

CommandArguments importArguments(const QCommandLineParser& parser,
                                 const QCommandLineOption& importOption,
                                 const QCommandLineOption& format, const QCommandLineOption& join,
                                 const QCommandLineOption& skip, const QCommandLineOption& dryRun)
{
    CommandArguments result;
    result.kind = CommandArguments::Kind::Import;
    ImportRequest& request = result.importRequest;
    request.source = parser.value(importOption);
    if (request.source.isEmpty())
        return invalid(QStringLiteral("--import に取り込む日記のファイルかフォルダを指定して"
                                      "ください。"));
    // Without --format, request.format keeps its initial value; the usage text says the format is
    // then recognised from the contents.
    if (parser.isSet(format)) {
        request.format = ImportFormatFromName(parser.value(format));
        if (!request.format)
            return invalid(QStringLiteral("形式は markdown、csv、rednotebook、lifeograph、almanah、"
                                          "dayone、notes のいずれかです：") +
                           parser.value(format));
    }
    // The two are exclusive. With neither set, choice keeps its initial value.
    if (parser.isSet(join) && parser.isSet(skip))
        return invalid(QStringLiteral("--join と --skip は、どちらか一つを指定してください。"));
    if (parser.isSet(join))
        request.choice = ImportChoice::Join;
    else if (parser.isSet(skip))
        request.choice = ImportChoice::Skip;
    request.dryRun = parser.isSet(dryRun);
    return result;
}

} // namespace

CommandArguments ParseCommandArguments(const QStringList& arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    const QCommandLineOption exportOption(QStringLiteral("export"), QString(),
                                          QStringLiteral("FORMAT"));
    const QCommandLineOption output(QStringLiteral("output"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption from(QStringLiteral("from"), QString(), QStringLiteral("DAY"));
    const QCommandLineOption to(QStringLiteral("to"), QString(), QStringLiteral("DAY"));
    const QCommandLineOption data(QStringLiteral("data"), QString(), QStringLiteral("FOLDER"));
    const QCommandLineOption importOption(QStringLiteral("import"), QString(),
                                          QStringLiteral("PATH"));
    const QCommandLineOption format(QStringLiteral("format"), QString(), QStringLiteral("NAME"));
    const QCommandLineOption join(QStringLiteral("join"));
    const QCommandLineOption skip(QStringLiteral("skip"));
    const QCommandLineOption dryRun(QStringLiteral("dry-run"));
    const QCommandLineOption encrypt(QStringLiteral("encrypt"));
    const QCommandLineOption decrypt(QStringLiteral("decrypt"));
    parser.addOptions({help, version, exportOption, output, from, to, data, importOption, format,
                       join, skip, dryRun, encrypt, decrypt});

    // Parsing fails on an unknown option, on a valued option with no value, or on a value joined
    // to a flag. An unknown name is reported directly; for the other two, argumentProblem finds
    // the offending word again.
    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty())
            return invalid(QStringLiteral("知らないオプションです：") + unknown.first());
        return invalid(argumentProblem(arguments));
    }
    // Help is checked before version, and both before the positional and conflict checks, so
    // "--help --export x" still shows help.
    if (parser.isSet(help))
        return ofKind(CommandArguments::Kind::Help);
    if (parser.isSet(version))
        return ofKind(CommandArguments::Kind::Version);
    if (!parser.positionalArguments().isEmpty())
        return invalid(QStringLiteral("余分な引数です：") + parser.positionalArguments().first());
    // Each isSet counts as 0 or 1, so a sum above 1 means two or more actions were named. A sum of
    // 0 reaches the final else below.
    if (int(parser.isSet(exportOption)) + int(parser.isSet(importOption)) +
            int(parser.isSet(encrypt)) + int(parser.isSet(decrypt)) >
        1)
        return invalid(QStringLiteral(
            "--export、--import、--encrypt、--decrypt は、どれか一つを指定してください。"));

    CommandArguments result;
    if (parser.isSet(exportOption)) {
        // Each action refuses the options that only the others use. --data is accepted with all
        // four actions.
        const QString stray = firstSet(parser, {format, join, skip, dryRun});
        if (!stray.isEmpty())
            return invalid(QStringLiteral("%1 は --import のオプションです。").arg(stray));
        result = exportArguments(parser, exportOption, output, from, to);
    } else if (parser.isSet(importOption)) {
        const QString stray = firstSet(parser, {output, from, to});
        if (!stray.isEmpty())
            return invalid(QStringLiteral("%1 は --export のオプションです。").arg(stray));
        result = importArguments(parser, importOption, format, join, skip, dryRun);
    } else if (parser.isSet(encrypt) || parser.isSet(decrypt)) {
        const QString stray = firstSet(parser, {output, from, to, format, join, skip, dryRun});
        if (!stray.isEmpty())
            return invalid(
                QStringLiteral("%1 は --export か --import のオプションです。").arg(stray));
        // Both flags cannot be set here, because the count above already refused that.
        result = ofKind(parser.isSet(encrypt) ? CommandArguments::Kind::Encrypt
                                              : CommandArguments::Kind::Decrypt);
    } else {
        return invalid(QStringLiteral(
            "--export、--import、--encrypt、--decrypt のどれかで、することを指定してください。"));
    }
    // When exportArguments or importArguments refused, their error stands and --data is not read.
    if (result.kind != CommandArguments::Kind::Invalid && parser.isSet(data)) {
        const QString folder = parser.value(data);
        // "--data=" sets the option with an empty value, which is refused rather than taken as the
        // default folder.
        if (folder.isEmpty())
            return invalid(QStringLiteral("--data にデータフォルダを指定してください。"));
        // The folder is copied into all three places, so it is found whichever one the caller
        // reads for this kind.
        result.request.dataFolder = folder;
        result.importRequest.dataFolder = folder;
        result.dataFolder = folder;
    }
    return result;
}

// Replacement only touches text that is indented by two spaces and then says Velquist, which is
// the command lines. "Velquist が起動している…" starts at the line's beginning and keeps the name.
QString CommandUsage(const QString& program)
{
    const QString usage = QStringLiteral(
        "使い方：\n"
        "  Velquist                     日記の画面を開きます（-style、-platform など\n"
        "                               Qt の標準オプションも使えます）\n"
        "  Velquist --export 形式 --output ファイル [--from 年/月/日] [--to 年/月/日]\n"
        "           [--data フォルダ]\n"
        "                               日記を書き出します（画面は開きません）\n"
        "  Velquist --import パス [--format 形式] [--join|--skip] [--dry-run]\n"
        "           [--data フォルダ]\n"
        "                               ほかの日記を取り込みます（画面は開きません）\n"
        "  Velquist --encrypt [--data フォルダ]\n"
        "                               日記を暗号化します（ログインパスワードで開くように\n"
        "                               なります）\n"
        "  Velquist --decrypt [--data フォルダ]\n"
        "                               日記の暗号化を解除します\n"
        "  Velquist --help              この説明を表示します\n"
        "  Velquist --version           版を表示します\n"
        "\n"
        "書き出しのオプション：\n"
        "  --export 形式       markdown（md）、html、pdf、csv のいずれか\n"
        "  --output ファイル   書き出すファイル（あれば置き換えます）。- なら標準出力\n"
        "  --from 年/月/日     この日から（例 2024/01/01。省略すると最初の日から）\n"
        "  --to 年/月/日       この日まで（省略すると最後の日まで）\n"
        "  --data フォルダ     データフォルダ（省略すると ドキュメント/Velquist）\n"
        "\n"
        "データベースは読むだけで、変えません。データフォルダの中には書き出しません。\n"
        "パスワードが設定されていれば端末で尋ねます（入力した文字は表示されません）。\n"
        "終わると、書き出した日数と本文の文字数を表示します。\n"
        "\n"
        "取り込みのオプション：\n"
        "  --import パス       取り込む日記のファイルかフォルダ（RedNotebook、Lifeograph、\n"
        "                      Almanah、Day One、日付の名前のファイル、Velquist の書き出し）\n"
        "  --format 形式       markdown（md）、csv、rednotebook、lifeograph、almanah、\n"
        "                      dayone、notes のいずれか（省略すると中身から見分けます）\n"
        "  --join              日記に書いてある日には、区切りの行のあとに書き足します\n"
        "  --skip              日記に書いてある日は、そのままにします\n"
        "                      （日記に書いてある日があれば、どちらかが要ります）\n"
        "  --dry-run           取り込む内容を表示するだけで、日記は変えません\n"
        "  --data フォルダ     データフォルダ（省略すると ドキュメント/Velquist）\n"
        "\n"
        "書いてある内容は、書き換えません。取り込む前の日記を安全コピーの場所に残し、\n"
        "すべてを一度に書き込みます（途中で止まれば、日記は元のままです）。\n"
        "読めない所があれば、何も取り込みません（--dry-run で確かめられます）。\n"
        "\n"
        "暗号化には、設定画面で決めたログインパスワードが要ります（先に確かめます）。\n"
        "暗号化した日記は、そのパスワードでしか開けません。パスワードを忘れると、\n"
        "日記は誰にも読めなくなります。解除しても、ログインパスワードはそのままです。\n"
        "Velquist が起動している間は、暗号化も解除もしません。\n"
        "\n"
        "終了コード：0 完了、1 引数の誤りか、今は出来ない（データフォルダの中への\n"
        "            書き出し、パスワードのない暗号化、起動中など）、\n"
        "            2 データフォルダかデータベースが使えない、3 パスワードが違う、\n"
        "            4 ファイルを書き込めない（取り込みでは、日記に書き込めない）、\n"
        "            5 取り込む日記を読めない\n");
    // The lines name the program as it was started, so they can be typed as shown.
    return QString(usage).replace(QStringLiteral("  Velquist"), QStringLiteral("  ") + program);
}

// For program "velquist" this gives "詳しくは velquist --help".
QString MoreHelpText(const QString& program)
{
    return QStringLiteral("詳しくは %1 --help").arg(program);
}
