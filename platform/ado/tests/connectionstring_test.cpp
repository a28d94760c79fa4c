#include "ado/connectionstring.h"

#include <gtest/gtest.h>

namespace {

using ado::ConnectionString;

struct Case {
    const char* text;
    const char* key;
    const char* expected; // nullptr: the key is absent
};

class ConnectionStringValues : public ::testing::TestWithParam<Case> {};

TEST_P(ConnectionStringValues, FindsTheValue)
{
    const Case& c = GetParam();
    QString error;
    const auto parsed = ConnectionString::parse(QString::fromUtf8(c.text), &error);
    ASSERT_TRUE(parsed) << c.text << ": " << error.toStdString();
    const QString key = QString::fromUtf8(c.key);
    if (!c.expected) {
        EXPECT_FALSE(parsed->contains(key)) << c.text;
        return;
    }
    EXPECT_TRUE(parsed->contains(key)) << c.text;
    EXPECT_EQ(parsed->value(key).toStdString(), c.expected) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConnectionStringValues,
    ::testing::Values(
        // The program's own string.
        Case{"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=wordinfo.mdb;Jet OLEDB:Database Password=384kfw",
             "Jet OLEDB:Database Password", "384kfw"},
        Case{"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=wordinfo.mdb;Jet OLEDB:Database Password=384kfw",
             "Data Source", "wordinfo.mdb"},
        // Keys: any case, blanks around them.
        Case{"provider=x;  DATA SOURCE  =a.mdb", "Data Source", "a.mdb"},
        // Unquoted values lose surrounding blanks and may hold '='.
        Case{"Data Source=  my file.mdb  ;x=1", "data source", "my file.mdb"},
        Case{"Jet OLEDB:Database Password=a=b", "Jet OLEDB:Database Password", "a=b"},
        // Quoted values keep blanks and ';'; doubled quotes stand for one.
        Case{"Jet OLEDB:Database Password=\" a;b \"", "Jet OLEDB:Database Password", " a;b "},
        Case{"Jet OLEDB:Database Password='it''s'", "Jet OLEDB:Database Password", "it's"},
        Case{"Data Source=\"say \"\"hi\"\"\" ; Provider=p", "Data Source", "say \"hi\""},
        Case{"Data Source=\"\";Provider=p", "Data Source", ""},
        // '==' in a key is a literal '='.
        Case{"a==b=c", "a=b", "c"},
        // Empty pairs and a trailing ';' are allowed; the last of two equal keys wins.
        Case{";;Provider=p;;Data Source=first;data source=second;", "Data Source", "second"},
        // An empty value is present but empty.
        Case{"Provider=p;Jet OLEDB:Database Password=", "Jet OLEDB:Database Password", ""},
        Case{"Provider=p", "Jet OLEDB:Database Password", nullptr},
        Case{"", "Provider", nullptr},
        // Non-ASCII text survives.
        Case{"Data Source=词库.mdb", "Data Source", "词库.mdb"}));

class ConnectionStringErrors : public ::testing::TestWithParam<const char*> {};

TEST_P(ConnectionStringErrors, AreRefusedWithoutQuotingTheValue)
{
    QString error;
    EXPECT_FALSE(ConnectionString::parse(QString::fromUtf8(GetParam()), &error)) << GetParam();
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(error.contains(QLatin1String("secret"))) << error.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, ConnectionStringErrors,
                         ::testing::Values("Provider", "Provider=p;secret", "=secret",
                                           "Jet OLEDB:Database Password=\"secret",
                                           "Jet OLEDB:Database Password='secret'x;Provider=p"));

} // namespace
