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
    return shape.match(text).hasMatch() && ParseDateId(text).isValid();
}

CommandArguments invalid(const QString& error)
{
    CommandArguments result;
    result.error = error;
    return result;
}

// QCommandLineParser words its complaints in English; the two besides an unknown option are
// found again here to say them in Japanese.
QString argumentProblem(const QStringList& arguments)
{
    static const QStringList valued{QStringLiteral("export"), QStringLiteral("output"),
                                    QStringLiteral("from"), QStringLiteral("to"),
                                    QStringLiteral("data")};
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QStringLiteral("--"))
            break;
        if (!argument.startsWith(QLatin1Char('-')))
            continue;
        const QString option = argument.section(QLatin1Char('='), 0, 0);
        QString name = option;
        while (name.startsWith(QLatin1Char('-')))
            name.remove(0, 1);
        const bool joinedValue = argument.contains(QLatin1Char('='));
        if (valued.contains(name) && !joinedValue) {
            if (i + 1 == arguments.size())
                return QStringLiteral("値がありません：") + option;
            ++i;
        } else if (!valued.contains(name) && joinedValue) {
            return QStringLiteral("値は付けられません：") + option;
        }
    }
    return QStringLiteral("引数が正しくありません。");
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
    const QCommandLineOption encrypt(QStringLiteral("encrypt"));
    const QCommandLineOption decrypt(QStringLiteral("decrypt"));
    parser.addOptions({help, version, exportOption, output, from, to, data, encrypt, decrypt});

    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty())
            return invalid(QStringLiteral("知らないオプションです：") + unknown.first());
        return invalid(argumentProblem(arguments));
    }
    if (parser.isSet(help))
        return {CommandArguments::Kind::Help, {}, {}, {}};
    if (parser.isSet(version))
        return {CommandArguments::Kind::Version, {}, {}, {}};
    if (!parser.positionalArguments().isEmpty())
        return invalid(QStringLiteral("余分な引数です：") + parser.positionalArguments().first());
    if (int(parser.isSet(exportOption)) + int(parser.isSet(encrypt)) + int(parser.isSet(decrypt)) >
        1)
        return invalid(
            QStringLiteral("--export、--encrypt、--decrypt は一つだけ指定してください。"));
    if (parser.isSet(encrypt) || parser.isSet(decrypt)) {
        for (const QCommandLineOption* exportOnly : {&output, &from, &to}) {
            if (parser.isSet(*exportOnly))
                return invalid(QStringLiteral("--%1 は --export と一緒にだけ使えます。")
                                   .arg(exportOnly->names().first()));
        }
        CommandArguments result;
        result.kind = parser.isSet(encrypt) ? CommandArguments::Kind::Encrypt
                                            : CommandArguments::Kind::Decrypt;
        result.dataFolder = parser.value(data);
        if (parser.isSet(data) && result.dataFolder.isEmpty())
            return invalid(QStringLiteral("--data にデータフォルダを指定してください。"));
        return result;
    }
    if (!parser.isSet(exportOption))
        return invalid(QStringLiteral("--export で形式を指定してください。"));

    CommandArguments result;
    result.kind = CommandArguments::Kind::Export;
    ExportRequest& request = result.request;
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
    if (!request.from.isEmpty() && !request.to.isEmpty() && request.from > request.to)
        return invalid(QStringLiteral("--from の日付が --to の日付より後です。"));
    if (parser.isSet(data)) {
        request.dataFolder = parser.value(data);
        if (request.dataFolder.isEmpty())
            return invalid(QStringLiteral("--data にデータフォルダを指定してください。"));
    }
    return result;
}

QString CommandUsage(const QString& program)
{
    const QString usage = QStringLiteral(
        "使い方：\n"
        "  Velquist                     日記の画面を開きます（-style、-platform など\n"
        "                               Qt の標準オプションも使えます）\n"
        "  Velquist --export 形式 --output ファイル [--from 年/月/日] [--to 年/月/日]\n"
        "           [--data フォルダ]\n"
        "                               日記を書き出します（画面は開きません）\n"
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
        "暗号化には、設定画面で決めたログインパスワードが要ります（先に確かめます）。\n"
        "暗号化した日記は、そのパスワードでしか開けません。パスワードを忘れると、\n"
        "日記は誰にも読めなくなります。解除しても、ログインパスワードはそのままです。\n"
        "Velquist が起動している間は、暗号化も解除もしません。\n"
        "\n"
        "終了コード：0 完了、1 引数の誤りか、今は出来ない（データフォルダの中への\n"
        "            書き出し、パスワードのない暗号化、起動中など）、\n"
        "            2 データフォルダかデータベースが使えない、3 パスワードが違う、\n"
        "            4 ファイルを書き込めない\n");
    // The lines name the program as it was started, so they can be typed as shown.
    return QString(usage).replace(QStringLiteral("  Velquist"), QStringLiteral("  ") + program);
}

QString MoreHelpText(const QString& program)
{
    return QStringLiteral("詳しくは %1 --help").arg(program);
}
