Content-Length: 183

{"jsonrpc":"2.0","id":1,"method":"initialize","params":{"rootUri":"file:///fuzz","capabilities":{},"initializationOptions":{"korvax":{"settings":{"civ":3},"con+tants":{"ATTACK":4}}}}}Content-Length: 162

{"jsonrpc":"2.0","method":"workspace/didChangeConfiguration","params":{"settings":{"korvax":{"topLevel":"main.per","extraFiles":["b.per"],"expandBlocks":false}}}}Content-Length: 118

{"jsonrpc":"2.0","method":"workspace/didChangeConfiguration","params":{"settings":{"korvax":{"settings":{"nope":1}}}}}Content-Length: 187

{"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":"file:///fuzz/b.per","version":2,"text":"(defconst six 6)\n(defrule (food-amount < six) => (resign))\n"}}}Content-Length: 151

{"jsonrpc":"2.0","id":2,"method":"textDocument/definition","params":{"textDocument":{"uri":"file:///fuzz/b.per"},"position":{"line":1,"character":27}}}Content-Length: 58

{"jsonrpc":"2.0","id":3,"method":"shutdown","params":null}Content-Length: 47

{"jsonrpc":"2.0","method":"exit","params":null}