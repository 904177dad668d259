Content-Length: 100

{"jsonrpc":"2.0","id":1,"method":"initialize","params":{"rootUri":"file:///fuzz","capabilities":{}}}Content-Length: 311

{"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":"file:///fuzz/a.per","version":1,"text":"(defconst five 5)\n(load \"b\")\n(defrule (player-valid five)\n  => (chat-to-all \"hi\") (trian militiaman))\n#load-if-defined DEATH-MATCH\n(defrule (true) => (disable-self))\n#end-if\n"}}}Content-Length: 230

{"jsonrpc":"2.0","method":"textDocument/didChange","params":{"textDocument":{"uri":"file:///fuzz/a.per","version":2},"contentChanges":[{"range":{"start":{"line":3,"character":30},"end":{"line":3,"character":35}},"text":"train"}]}}Content-Length: 313

{"jsonrpc":"2.0","method":"textDocument/didChange","params":{"textDocument":{"uri":"file:///fuzz/a.per","version":3},"contentChanges":[{"range":{"start":{"line":40,"character":0},"end":{"line":41,"character":0}},"text":"x"},{"range":{"start":{"line":1,"character":9},"end":{"line":0,"character":0}},"text":"y"}]}}Content-Length: 181

{"jsonrpc":"2.0","method":"textDocument/didChange","params":{"textDocument":{"uri":"file:///fuzz/a.per","version":4},"contentChanges":[{"text":"(defrule\r\n(true)\r=> (resign))"}]}}Content-Length: 145

{"jsonrpc":"2.0","id":2,"method":"textDocument/hover","params":{"textDocument":{"uri":"file:///fuzz/a.per"},"position":{"line":1,"character":2}}}Content-Length: 123

{"jsonrpc":"2.0","id":3,"method":"textDocument/semanticTokens/full","params":{"textDocument":{"uri":"file:///fuzz/a.per"}}}Content-Length: 104

{"jsonrpc":"2.0","method":"textDocument/didSave","params":{"textDocument":{"uri":"file:///fuzz/a.per"}}}Content-Length: 150

{"jsonrpc":"2.0","method":"textDocument/didChange","params":{"textDocument":{"uri":"file:///fuzz/b.per","version":1},"contentChanges":[{"text":"z"}]}}Content-Length: 105

{"jsonrpc":"2.0","method":"textDocument/didClose","params":{"textDocument":{"uri":"file:///fuzz/a.per"}}}Content-Length: 145

{"jsonrpc":"2.0","id":4,"method":"textDocument/hover","params":{"textDocument":{"uri":"file:///fuzz/a.per"},"position":{"line":0,"character":0}}}Content-Length: 58

{"jsonrpc":"2.0","id":5,"method":"shutdown","params":null}Content-Length: 47

{"jsonrpc":"2.0","method":"exit","params":null}