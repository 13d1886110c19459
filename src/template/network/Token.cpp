/*
 * Wraps the token operations as typed Send calls that return before the answer arrives; outcomes
 * are published on each operation's channel.
 */
#include "template/network/Token.h"

namespace hopsa::network {

void Token::CreateToken(const Text& uuid) {
  Token_CreateToken::RequestData d;
  d.appUuid = uuid;
  Send<Token_CreateToken>(std::move(d));
}

void Token::GetStatus(const Text& token) { Send<Token_GetStatus>({token}); }

void Token::KillToken(const Text& token) { Send<Token_KillToken>({token}); }

void Token::Login(const data::Credentials& credentials, const Text& token) {
  // Braced values fill the request by position, so token stays first.
  Send<Token_Login>({token, credentials.user, credentials.password});
}

}  // namespace hopsa::network
