// The player's command line: a picture's piece count and rotation beside the other options.
#include "shell/ProgramArguments.h"

#include <gtest/gtest.h>

namespace {

using shell::TProgramArguments;

// Adds a program name in front, so that Parse gets a list shaped like the real command line.
TProgramArguments Parse(const QStringList& arguments)
{
    return TProgramArguments::Parse(QStringList{QStringLiteral("vellacort-player")} + arguments);
}

TEST(ProgramArguments, APicturesCountAndRotationAreTakenOutOfThePositionalArguments)
{
    // Options may come before or after the picture. --pieces takes the next word as its value,
    // while --rotation takes none.
    const TProgramArguments arguments =
        Parse({QStringLiteral("--pieces"), QStringLiteral("300"), QStringLiteral("photo.jpg"), QStringLiteral("--rotation")});
    EXPECT_TRUE(arguments.error.empty()) << arguments.error;
    EXPECT_EQ(arguments.positional, std::vector<std::string>{"photo.jpg"});
    EXPECT_EQ(arguments.pieces, 300);
    EXPECT_TRUE(arguments.rotation);

    // With no options, the count stays unset and rotation stays off.
    const TProgramArguments plain = Parse({QStringLiteral("photo.jpg")});
    EXPECT_FALSE(plain.pieces.has_value());
    EXPECT_FALSE(plain.rotation);
}

TEST(ProgramArguments, ACountOutsideTheRangeOrMissingIsAnError)
{
    // The value is missing, 11 or 5001 (both rejected, while 300 is accepted), or not a number.
    for (const QStringList& bad : {QStringList{QStringLiteral("--pieces")}, QStringList{QStringLiteral("--pieces"), QStringLiteral("11")},
                                   QStringList{QStringLiteral("--pieces"), QStringLiteral("5001")},
                                   QStringList{QStringLiteral("--pieces"), QStringLiteral("many")}}) {
        SCOPED_TRACE(bad.join(QLatin1Char(' ')).toStdString());
        const TProgramArguments arguments = Parse(bad + QStringList{QStringLiteral("photo.jpg")});
        // Each error message must name the option that caused it.
        EXPECT_NE(arguments.error.find("--pieces"), std::string::npos) << arguments.error;
    }
}

} // namespace
