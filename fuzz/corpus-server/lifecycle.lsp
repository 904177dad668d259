Content-Length: 100

{"jsonrpc":"2.0","id":1,"method":"initialize","params":{"rootUri":"file:///fuzz","capabilities":{}}}Content-Length: 52

{"jsonrpc":"2.0","method":"initialized","params":{}}Content-Length: 330

{"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":"file:///fuzz/a.per","languageId":"per","version":1,"text":"(defconst five 5)\n(load \"b\")\n(defrule (player-valid five)\n  => (chat-to-all \"hi\") (trian militiaman))\n#load-if-defined DEATH-MATCH\n(defrule (true) => (disable-self))\n#end-if\n"}}}Content-Length: 146

{"jsonrpc":"2.0","id":2,"method":"textDocument/hover","params":{"textDocument":{"uri":"file:///fuzz/a.per"},"position":{"line":2,"character":25}}}Content-Length: 150

{"jsonrpc":"2.0","id":3,"method":"textDocument/completion","params":{"textDocument":{"uri":"file:///fuzz/a.per"},"position":{"line":3,"character":6}}}Content-Length: 154

{"jsonrpc":"2.0","id":4,"method":"textDocument/signatureHelp","params":{"textDocument":{"uri":"file:///fuzz/a.per"},"position":{"line":2,"character":23}}}Content-Length: 151

{"jsonrpc":"2.0","id":5,"method":"textDocument/definition","params":{"textDocument":{"uri":"file:///fuzz/a.per"},"position":{"line":2,"character":24}}}Content-Length: 189

{"jsonrpc":"2.0","id":6,"method":"textDocument/references","params":{"textDocument":{"uri":"file:///fuzz/a.per"},"position":{"line":0,"character":11},"context":{"includeDeclaration":true}}}Content-Length: 118

{"jsonrpc":"2.0","id":7,"method":"textDocument/documentSymbol","params":{"textDocument":{"uri":"file:///fuzz/a.per"}}}Content-Length: 123

{"jsonrpc":"2.0","id":8,"method":"textDocument/semanticTokens/full","params":{"textDocument":{"uri":"file:///fuzz/a.per"}}}Content-Length: 116

{"jsonrpc":"2.0","id":9,"method":"textDocument/foldingRange","params":{"textDocument":{"uri":"file:///fuzz/a.per"}}}Content-Length: 219

{"jsonrpc":"2.0","id":10,"method":"textDocument/codeAction","params":{"textDocument":{"uri":"file:///fuzz/a.per"},"range":{"start":{"line":3,"character":0},"end":{"line":3,"character":40}},"context":{"diagnostics":[]}}}Content-Length: 59

{"jsonrpc":"2.0","id":11,"method":"shutdown","params":null}Content-Length: 47

{"jsonrpc":"2.0","method":"exit","params":null}