Content-Length: 100

{"jsonrpc":"2.0","id":1,"method":"initialize","params":{"rootUri":"file:///fuzz","capabilities":{}}}Content-Length: 58

{"jsonrpc":"2.0","id":2,"method":"shutdown","params":null}Content-Length: 145

{"jsonrpc":"2.0","id":3,"method":"textDocument/hover","params":{"textDocument":{"uri":"file:///fuzz/a.per"},"position":{"line":0,"character":0}}}Content-Length: 58

{"jsonrpc":"2.0","id":4,"method":"initialize","params":{}}Content-Length: 58

{"jsonrpc":"2.0","id":5,"method":"shutdown","params":null}Content-Length: 47

{"jsonrpc":"2.0","method":"exit","params":null}Content-Length: 145

{"jsonrpc":"2.0","id":6,"method":"textDocument/hover","params":{"textDocument":{"uri":"file:///fuzz/a.per"},"position":{"line":0,"character":0}}}