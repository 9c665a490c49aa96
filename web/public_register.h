#pragma once

#include "register_snapshot.h"
#include "search_request.h"

#include "db/database.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

// Reads the published part of the register (KV_WEB_*). The web service's database
// user holds only the role that may select these views and ask KV_WEB_VERIFY.
namespace web {

// An issued document found by its verification code, in force or not, with what the
// register publishes of it and its state today.
struct VerifiedDocument
{
    enum class State { Valid, Expired, Ended };

    PublicDocument document;
    State state = State::Valid;
    QString endedAs; // the status's name for an ended document ("Прекратен", "Отнет")

    // "валиден", "изтекъл на 31.01.2020", "прекратен", "отнет".
    QString stateText() const;
    // "valid", "expired", "ended": for programs.
    QString stateName() const;
};

class PublicRegister
{
public:
    explicit PublicRegister(fb::Database &db) : m_db(db) {}

    // Whether the administrator has published the register (Props.HasWeb).
    bool isPublished();
    QList<DocumentKind> kinds();
    Municipality municipality();
    // Every published document, the kinds and the municipality, for the service to
    // answer from memory.
    std::shared_ptr<const RegisterSnapshot> readSnapshot();
    // The document that carries the code (as stored: verificationcode::normalized).
    std::optional<VerifiedDocument> verify(const QString &code);

private:
    fb::Database &m_db;
};

} // namespace web
