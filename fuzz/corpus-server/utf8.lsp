Content-Length: 150

{"jsonrpc":"2.0","id":1,"method":"initialize","params":{"rootUri":"file:///fuzz","capabilities":{"general":{"positionEncodings":["utf-8","utf-16"]}}}}Content-Length: 210

{"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":"file:///fuzz/a.per","version":1,"text":"(defrule (true) => (chat-to-all \"\u00e9\ud83d\ude00\"))\n; \u00e9t\u00e9\n(tr\u00e9"}}}Content-Length: 146

{"jsonrpc":"2.0","id":2,"method":"textDocument/hover","params":{"textDocument":{"uri":"file:///fuzz/a.per"},"position":{"line":0,"character":36}}}Content-Length: 150

{"jsonrpc":"2.0","id":3,"method":"textDocument/completion","params":{"textDocument":{"uri":"file:///fuzz/a.per"},"position":{"line":2,"character":4}}}Content-Length: 123

{"jsonrpc":"2.0","id":4,"method":"textDocument/semanticTokens/full","params":{"textDocument":{"uri":"file:///fuzz/a.per"}}}Content-Length: 58

{"jsonrpc":"2.0","id":5,"method":"shutdown","params":null}Content-Length: 47

{"jsonrpc":"2.0","method":"exit","params":null}