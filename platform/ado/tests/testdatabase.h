#pragma once
// Fixture databases written with the real Jet writer into a private temp directory.
#include "ado/ado.h"
#include "jetwrite.h"

#include <QDir>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace adotest {

inline const QString kPassword = QStringLiteral("384kfw");

inline QString connectionString(const QString& dataSource, const QString& password = kPassword)
{
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1;Jet OLEDB:Database Password=%2")
        .arg(dataSource, password);
}

// The three word tables, a few rows each, in the shape the program reads.
inline jetwrite::Database wordDatabase(const std::string& password = kPassword.toStdString())
{
    using jetwrite::ColumnType;
    jetwrite::Database db;
    db.password = password;
    db.tables.push_back({"OrdTable",
                         {{"Chinese", ColumnType::Text}, {"English", ColumnType::Text},
                          {"NotAnWord", ColumnType::Bool}},
                         {{std::string("早上好"), std::string("  good morning"), false},
                          {std::string("苹果"), std::string("apple"), true},
                          {std::monostate{}, std::string(""), false}}});
    db.tables.push_back({"SynTable",
                         {{"English", ColumnType::Text}, {"EnglishSyn", ColumnType::Text},
                          {"EG", ColumnType::Memo}, {"Rem", ColumnType::Text}},
                         {{std::string("big"), std::string("large,huge"), std::string("a big house"), std::string("z")},
                          {std::string("glad"), std::string("happy"), std::string("I am glad."), std::string("x")},
                          {std::string("quick"), std::string("fast"), std::monostate{}, std::string("z")},
                          {std::string("nil"), std::string("none"), std::string("-"), std::monostate{}}}});
    db.tables.push_back({"AntTable",
                         {{"English", ColumnType::Text}, {"EnglishAnt", ColumnType::Text},
                          {"EG", ColumnType::Text}, {"Rem", ColumnType::Text}},
                         {}});
    return db;
}

// Owns a temp directory; writes databases and other files into it.
class Files {
public:
    Files() { EXPECT_TRUE(m_dir.isValid()); }

    QString path(const QString& name) const { return m_dir.filePath(name); }
    QString dirPath() const { return m_dir.path(); }

    QString writeDatabase(const QString& name, const jetwrite::Database& db) const
    {
        const QString file = path(name);
        std::string error;
        EXPECT_TRUE(jetwrite::write(db, QFile::encodeName(file).toStdString(), &error)) << error;
        return file;
    }

    QString writeBytes(const QString& name, const QByteArray& bytes) const
    {
        const QString file = path(name);
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
        return file;
    }

    static QByteArray readBytes(const QString& file)
    {
        QFile in(file);
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        return in.readAll();
    }

private:
    QTemporaryDir m_dir;
};

// Runs call and returns the HRESULT of the _com_error it raised (S_OK when none).
inline HRESULT errorOf(const std::function<void()>& call, _com_error* raised = nullptr)
{
    try {
        call();
    } catch (const _com_error& e) {
        if (raised)
            *raised = e;
        return e.Error();
    }
    return S_OK;
}

// Registers the provider for each test and checks that nothing is left registered wrongly.
class ProviderTest : public ::testing::Test {
protected:
    void SetUp() override { ado::registerProvider(); }
    void TearDown() override { ado::registerProvider(); }

    // An open connection to a database in the temp dir.
    _ConnectionPtr openConnection(const QString& file, const QString& password = kPassword)
    {
        _ConnectionPtr connection;
        EXPECT_EQ(connection.CreateInstance("ADODB.Connection"), S_OK);
        connection->Open(connectionString(file, password), QString(), QString(), 0);
        return connection;
    }

    Files files;
};

} // namespace adotest
