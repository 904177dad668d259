Content-Length: 100

{"jsonrpc":"2.0","id":1,"method":"initialize","params":{"rootUri":"file:///fuzz","capabilities":{}}}Content-Length: 311

{"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":"file:///fuzz/a.per","version":1,"text":"(defconst five 5)\n(load \"b\")\n(defrule (player-valid five)\n  => (chat-to-all \"hi\") (trian militiaman))\n#load-if-defined DEATH-MATCH\n(defrule (true) => (disable-self))\n#end-if\n"}}}Content-Length: 187

{"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":"file:///fuzz/b.per","version":1,"text":"(defconst six 6)\n(defrule (food-amount < six) => (resign))\n"}}}Content-Length: 148

{"jsonrpc":"2.0","id":2,"method":"textDocument/hover","params":{"textDocument":{"uri":"file:///fuzz/a.per"},"position":{"line":1000,"character":0}}}Content-Length: 154

{"jsonrpc":"2.0","id":3,"method":"textDocument/completion","params":{"textDocument":{"uri":"file:///fuzz/a.per"},"position":{"line":0,"character":99999}}}Content-Length: 154

{"jsonrpc":"2.0","id":4,"method":"textDocument/signatureHelp","params":{"textDocument":{"uri":"file:///fuzz/a.per"},"position":{"line":-1,"character":0}}}Content-Length: 159

{"jsonrpc":"2.0","id":5,"method":"textDocument/definition","params":{"textDocument":{"uri":"file:///fuzz/a.per"},"position":{"line":0,"character":2147483647}}}Content-Length: 152

{"jsonrpc":"2.0","id":6,"method":"textDocument/references","params":{"textDocument":{"uri":"file:///fuzz/a.per"},"position":{"line":1,"character":"x"}}}Content-Length: 149

{"jsonrpc":"2.0","id":7,"method":"textDocument/hover","params":{"textDocument":{"uri":"file:///fuzz/a.per"},"position":{"line":1e+40,"character":0}}}Content-Length: 188

{"jsonrpc":"2.0","id":8,"method":"textDocument/codeAction","params":{"textDocument":{"uri":"file:///fuzz/a.per"},"range":{"start":{"line":9,"character":9},"end":{"line":0,"character":0}}}}Content-Length: 151

{"jsonrpc":"2.0","id":9,"method":"textDocument/hover","params":{"textDocument":{"uri":"file:///fuzz/missing.per"},"position":{"line":0,"character":3}}}Content-Length: 59

{"jsonrpc":"2.0","id":10,"method":"shutdown","params":null}Content-Length: 47

{"jsonrpc":"2.0","method":"exit","params":null}